#include "exchange/dxf_converter.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/converters.h"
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

std::string fullPath(const C_string &path)
{
    return std::filesystem::absolute(path.c_str()).string();
}

// The converters run in the installation folder, so their files go with their full paths; the
// DXF switch variant adds "-sw". Answers the exit status.
int runConverterProgram(const char *program, std::vector<std::string> arguments)
{
    if (settings().getDxfSwitchVariant())
        arguments.push_back("-sw");
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const int exitCode = runProgramWait(program, arguments);
    enterFolder(working);
    return exitCode;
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
    const std::string language = std::string("-") + settings().getDxfLanguage().c_str();
    return runConverterProgram("dxfout", {drawing.path, fullPath(target), language}) == 0;
}

// "dxfin" writes the DXF file source as the drawing file target.
int convertFromDxf(const C_string &source, const C_string &target)
{
    if (!isOnSearchPath("dxfin"))
        return converterNotInstalled;
    return runConverterProgram("dxfin", {fullPath(source), fullPath(target)});
}

} // namespace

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
    setExportWriter(T_export::dxf, [](const C_string &target) {
        return convertToDxf(target) ? 0 : messageNotSaved;
    });
    setExportWriter(T_export::dxfCopy, writeDxfFile);
}
