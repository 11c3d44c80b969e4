#include "exchange/iges_converter.h"

#include "exchange/converter_programs.h"
#include "exchange/converters.h"
#include "exchange/saving.h"
#include "exchange/temporary_file.h"
#include "exchange/translator_export.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"

namespace {

constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94
// The export's target (file-name code 6), ":\n" and message 58, which names igesout.
constexpr int messageIgesNotWritten = 6058;
constexpr int messageNothingToExport = 1625;
// The status of "igesout" and of the translator for an IGES file written without entities.
constexpr int writtenEmpty = 4;

// The save's result for the converter's status: an IGES file without entities is written all
// the same, and the user is told so with the file's name.
int igesSaveResult(int status, const C_string &target)
{
    if (status == writtenEmpty) {
        C_message(2, target.c_str(), 2, ": ", 1, messageNothingToExport, 0).show();
        return 0;
    }
    return status == 0 ? 0 : messageNotSaved;
}

// "igesout" on the drawing written for the export, then the temporary file goes. A failure
// names the IGES file and igesout, not the drawing, which this save does not write.
int writeIges(const C_string &target)
{
    fileFolders().dxfExportPath = target;
    const C_temporary_file drawing("~igs-XXXXXX");
    if (drawing.path.empty() || !writeExportFile(drawing.path, T_output_mode::iges))
        return messageIgesNotWritten;
    const int result = igesSaveResult(
        runInInstallationFolder("igesout", {drawing.path, fullPath(target)}), target);
    return result == 0 ? 0 : messageIgesNotWritten;
}

int writeIgesThroughTranslator(const C_string &target)
{
    return igesSaveResult(exportThroughTranslator(T_output_mode::igesTranslator, target), target);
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
    setExportWriter(T_export::igesTranslator, writeIgesThroughTranslator);
    registerConverter("igesin", readIges);
}
