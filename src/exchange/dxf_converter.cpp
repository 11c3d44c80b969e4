#include "exchange/dxf_converter.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/save_preparation.h"
#include "exchange/saving.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int dxfMode = 2;
constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94

// The temporary drawing file of one export; it goes when the export is over.
class C_export_file
{
public:
    C_export_file()
    {
        std::string pattern = std::string(expandPath("~").c_str()) + "/~dxf-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            return;
        close(descriptor);
        path = std::filesystem::absolute(pattern).string();
    }
    ~C_export_file()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    C_export_file(const C_export_file &) = delete;
    C_export_file &operator=(const C_export_file &) = delete;

    std::string path;
};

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

// Writes the drawing for the export and runs the converter on it: true when it answered 0. A
// converter that cannot be started fails as well.
bool convertToDxf(const C_string &target)
{
    const C_export_file drawing;
    if (drawing.path.empty() || !writeExportFile(drawing.path))
        return false;
    const std::vector<std::string> arguments = dxfoutArguments(drawing.path, target);
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const int exitCode = runProgramWait("dxfout", arguments);
    enterFolder(working);
    return exitCode == 0;
}

} // namespace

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
