#include "exchange/converter_programs.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/saving.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/paths.h"

#include <cstdio>
#include <filesystem>

std::string fullPath(const C_string &path)
{
    return std::filesystem::absolute(path.c_str()).string();
}

int runInInstallationFolder(const char *program, const std::vector<std::string> &arguments)
{
    const C_string working = currentFolder();
    enterFolder(expandPath("$"));
    const C_program_run run = runProgramCollectingErrors(program, arguments);
    enterFolder(working);
    // What the converter says still reaches standard error, and when it failed the window shows
    // it beside the prompt, under the failure's message: its reason (a full disk, a folder of the
    // target's name) is the user's to see.
    std::fputs(run.errors.c_str(), stderr);
    if (run.exitCode != 0)
        showProgramNote(run.errors);
    return run.exitCode;
}

bool writeExportFile(const std::string &path, T_output_mode outputMode)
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
