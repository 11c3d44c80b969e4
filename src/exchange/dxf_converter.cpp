#include "exchange/dxf_converter.h"

#include "database/database.h"
#include "exchange/converter_programs.h"
#include "exchange/converters.h"
#include "exchange/save_preparation.h"
#include "exchange/saving.h"
#include "exchange/temporary_file.h"
#include "exchange/translator_export.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <string>
#include <vector>

namespace {

constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94
constexpr int messageBinaryDxf = 1580;
constexpr int messageDxfReadInPart = 1581;
constexpr int messageDxfBeyondBounds = 1582;
constexpr int messageDxfElementsLeftOut = 1616;
// The status of "dxfin" for a binary DXF file.
constexpr int dxfinBinary = 4;

// The DXF switch variant adds "-sw" to the converters' arguments.
int runDxfConverter(const char *program, std::vector<std::string> arguments)
{
    if (settings().getDxfSwitchVariant())
        arguments.push_back("-sw");
    return runInInstallationFolder(program, arguments);
}

// Writes the drawing for the export and runs the converter on it: true when it answered 0.
bool convertToDxf(const C_string &target)
{
    const C_temporary_file drawing("~dxf-XXXXXX");
    return !drawing.path.empty() && writeExportFile(drawing.path, T_output_mode::dxf) &&
           runDxfout(drawing.path, target) == 0;
}

// The title block: "kopfout" reads the drawing written as for the DXF export and writes the
// target, in the working folder and with the language letter of the DXF conversion. The paths
// go as arguments of their own, so no shell sees them.
int writeTitleBlock(const C_string &target)
{
    const C_temporary_file drawing("~dxf-XXXXXX");
    if (drawing.path.empty() || !writeExportFile(drawing.path, T_output_mode::dxf))
        return messageNotSaved;
    const std::string language = std::string("-") + settings().getDxfLanguage().c_str();
    return runProgramWait("kopfout", {drawing.path, target.c_str(), language}) == 0
               ? 0
               : messageNotSaved;
}

// "dxfin" writes the DXF file source as the drawing file target. A binary DXF file is not read,
// and a file that ends before its end mark or whose blocks nest too deep or that holds too many
// elements is read in part, as is one with elements the program cannot make: the user is told,
// with the file's name.
int convertFromDxf(const C_string &source, const C_string &target)
{
    if (!isOnSearchPath("dxfin"))
        return converterNotInstalled;
    const int status = runDxfConverter("dxfin", {fullPath(source), fullPath(target)});
    if (status == dxfinBinary)
        C_message(2, source.c_str(), 2, ": ", 1, messageBinaryDxf, 0).show();
    return tellDxfReadInPart(status, source) ? 0 : status;
}

} // namespace

bool tellDxfReadInPart(int status, const C_string &source)
{
    int message = 0;
    if (status == dxfReadInPart)
        message = messageDxfReadInPart;
    else if (status == dxfBeyondBounds)
        message = messageDxfBeyondBounds;
    else if (status == dxfElementsLeftOut)
        message = messageDxfElementsLeftOut;
    else
        return false;
    C_message(2, source.c_str(), 2, ": ", 1, message, 0).show();
    return true;
}

// "dxfout", the drawing file, the target and the language letter.
int runDxfout(const std::string &drawing, const C_string &target)
{
    const std::string language = std::string("-") + settings().getDxfLanguage().c_str();
    return runDxfConverter("dxfout", {drawing, fullPath(target), language});
}

int writeDxfFile(const C_string &target)
{
    if (C_database *database = currentDatabase())
        eraseExportGroups(*database);
    fileFolders().dxfExportPath = target;
    return convertToDxf(target) ? 0 : messageDxfNotWritten;
}

void registerDxfConverters()
{
    registerConverter("dxfin", convertFromDxf);
    setExportWriter(T_export::dxf, writeDxfFile);
    setExportWriter(T_export::dxfCopy, writeDxfFile);
    setExportWriter(T_export::titleBlock, writeTitleBlock);
    setExportWriter(T_export::dxfTranslator, [](const C_string &target) {
        return exportThroughTranslator(T_output_mode::dxfTranslator, target) == 0
                   ? 0
                   : messageNotSaved;
    });
}
