#include "exchange/iges_converter.h"

#include "exchange/converter_programs.h"
#include "exchange/converters.h"
#include "exchange/saving.h"
#include "exchange/temporary_file.h"
#include "platform/programs.h"

namespace {

constexpr int igesMode = 3;
constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94

// "igesout" on the drawing written for the export, then the temporary file goes.
int writeIges(const C_string &target)
{
    const C_temporary_file drawing("~igs-XXXXXX");
    if (drawing.path.empty() || !writeExportFile(drawing.path, igesMode))
        return messageNotSaved;
    return runInInstallationFolder("igesout", {drawing.path, fullPath(target)}) == 0
               ? 0
               : messageNotSaved;
}

int readIges(const C_string &source, const C_string &target)
{
    if (!isOnSearchPath("igesin"))
        return converterNotInstalled;
    return runInInstallationFolder("igesin", {fullPath(source), fullPath(target)});
}

} // namespace

void registerIgesConverters()
{
    setExportWriter(T_export::iges, writeIges);
    registerConverter("igesin", readIges);
}
