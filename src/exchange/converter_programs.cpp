#include "exchange/converter_programs.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/saving.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/paths.h"

#include <filesystem>

std::string fullPath(const C_string &path)
{
    return std::filesystem::absolute(path.c_str()).string();
}

int runInInstallationFolder(const char *program, const std::vector<std::string> &arguments)
{
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const int exitCode = runProgramWait(program, arguments);
    enterFolder(working);
    return exitCode;
}

bool writeExportFile(const std::string &path, int outputMode)
{
    C_database *database = currentDatabase();
    if (!database)
        return false;
    const bool modified = database->isModified();
    const bool changedSinceAutosave = database->isChangedSinceAutosave();
    const bool written =
        writeDrawingFile(path.c_str(), outputMode, 0, 0) == T_save_result::saved;
    database->setModified(modified);
    database->setChangedSinceAutosave(changedSinceAutosave);
    return written;
}
