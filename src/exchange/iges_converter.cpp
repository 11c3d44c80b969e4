#include "exchange/iges_converter.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/converters.h"
#include "exchange/saving.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/paths.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int igesMode = 3;
constexpr int messageNotSaved = 1094;   // the drawing's name, ":\n" and message 94

std::string fullPath(const C_string &path)
{
    return std::filesystem::absolute(path.c_str()).string();
}

// The converters run in the installation folder, so their files go with their full paths.
// Answers the exit status; a program that cannot be started fails as well.
int runInInstallation(const char *program, const std::vector<std::string> &arguments)
{
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const int exitCode = runProgramWait(program, arguments);
    enterFolder(working);
    return exitCode;
}

// The drawing in the IGES output mode into a new temporary file "~igs-XXXXXX" of the user folder:
// its path, empty when it could not be written. The drawing keeps its changed state, as it is not
// saved by that.
std::string writeExportDrawing(C_database &database)
{
    std::string path = std::string(expandPath("~").c_str()) + "/~igs-XXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return "";
    close(descriptor);
    const bool modified = database.isModified();
    const bool changedSinceAutosave = database.isChangedSinceAutosave();
    const bool written = writeDrawingFile(path.c_str(), igesMode, 0, 0) == T_save_result::saved;
    database.setModified(modified);
    database.setChangedSinceAutosave(changedSinceAutosave);
    if (!written)
        std::remove(path.c_str());
    return written ? std::filesystem::absolute(path).string() : "";
}

// "igesout" on the drawing written for the export, then the temporary file goes.
int writeIges(const C_string &target)
{
    C_database *database = currentDatabase();
    const std::string drawing = database ? writeExportDrawing(*database) : "";
    if (drawing.empty())
        return messageNotSaved;
    const int exitCode = runInInstallation("igesout", {drawing, fullPath(target)});
    std::remove(drawing.c_str());
    return exitCode == 0 ? 0 : messageNotSaved;
}

int readIges(const C_string &source, const C_string &target)
{
    return runInInstallation("igesin", {fullPath(source), fullPath(target)});
}

} // namespace

void registerIgesConverters()
{
    setExportWriter(T_export::iges, writeIges);
    registerConverter("igesin", readIges);
}
