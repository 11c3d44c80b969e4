#include "exchange/dxf_converter.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/save_preparation.h"
#include "exchange/saving.h"
#include "exchange/temporary_file.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int dxfMode = 2;
constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94

// "dxfout", the drawing file, the target, the language letter and, with the DXF switch variant,
// "-sw". The converter runs in the installation folder, so the target goes with its full path.
std::vector<std::string> dxfoutArguments(const std::string &drawing, const C_string &target)
{
    std::vector<std::string> arguments{
        drawing, std::filesystem::absolute(target.c_str()).string(),
        std::string("-") + settings().getDxfLanguage().c_str()};
    if (settings().getDxfSwitchVariant())
        arguments.push_back("-sw");
    return arguments;
}

// Writes the drawing into the temporary file. The drawing itself is not saved by that, so it
// keeps its changed state for the question before it is closed and for the autosave.
bool writeExportFile(const std::string &path)
{
    C_database *database = currentDatabase();
    if (!database)
        return false;
    const bool modified = database->isModified();
    const bool changedSinceAutosave = database->isChangedSinceAutosave();
    const bool written = writeDrawingFile(path.c_str(), dxfMode, 0, 0) == T_save_result::saved;
    database->setModified(modified);
    database->setChangedSinceAutosave(changedSinceAutosave);
    return written;
}

// Writes the drawing for the export and runs the converter on it: true when it answered 0.
bool convertToDxf(const C_string &target)
{
    const C_temporary_file drawing("~dxf-XXXXXX");
    return !drawing.path.empty() && writeExportFile(drawing.path) &&
           runDxfout(drawing.path, target) == 0;
}

} // namespace

int runDxfout(const std::string &drawing, const C_string &target)
{
    const std::vector<std::string> arguments = dxfoutArguments(drawing, target);
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const int exitCode = runProgramWait("dxfout", arguments);
    enterFolder(working);
    return exitCode;
}

int writeDxfFile(const C_string &target)
{
    if (C_database *database = currentDatabase())
        eraseExportGroups(*database);
    fileFolders().dxfExportPath = target;
    return convertToDxf(target) ? 0 : messageDxfNotWritten;
}

void registerDxfWriters()
{
    setExportWriter(T_export::dxf, [](const C_string &target) {
        return convertToDxf(target) ? 0 : messageNotSaved;
    });
    setExportWriter(T_export::dxfCopy, writeDxfFile);
}
