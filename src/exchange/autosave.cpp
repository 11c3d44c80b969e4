/*
 * Chooses the file for an automatic backup copy and writes it when the drawing has changed since
 * the last one. autosave asks autosavePath for the name anew each time, so a changed quick-save
 * name or folder setting takes effect at the next copy.
 */
#include "exchange/autosave.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "exchange/file_commands.h"
#include "exchange/file_selection.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

constexpr int messageAutosaveFailed = 882;
constexpr int autosaveInOwnFolder = 2;

} // namespace

C_string autosavePath()
{
    const C_string &quickSave = fileFolders().quickSaveName;
    const std::string unnamed = "~Autosave" + std::to_string(getpid());
    const C_string named =
        quickSave.length() > 0 ? quickSave + ".auto" : expandPath(unnamed.c_str());
    const std::string path = expandPath(named.c_str()).c_str();
    if (settings().getAutosaveMode() != autosaveInOwnFolder)
        return path.c_str();
    const size_t separator = lastSeparator(path);
    const std::string tail = separator == std::string::npos ? path : path.substr(separator);
    // A folder that was never set is the temporary folder, never the root of the file system.
    std::string folder = settings().getAutosaveFolder().c_str();
    if (folder.empty())
        folder = tempFolder().c_str();
    // Such a folder hangs below the drawing's: for "/d/a.kvd.auto", "./bak" becomes "/d/bak" and
    // the result "/d/bak/a.kvd.auto".
    if (folder.starts_with("./") || folder.starts_with(".\\"))
        folder = (separator == std::string::npos ? "." : path.substr(0, separator)) +
                 folder.substr(1);
    std::error_code error;
    // Makes only the last level of the folder, and an error is not reported here: a path is
    // answered all the same.
    std::filesystem::create_directory(folder, error);
    const std::string separated =
        tail.starts_with('/') || tail.starts_with('\\') ? tail : "/" + tail;
    return expandPath((folder + separated).c_str());
}

int C_filecommands::autosave()
{
    C_database *database = currentDatabase();
    // Having nothing to save counts as success; 0 is left for a copy that failed.
    if (!database || !database->isChangedSinceAutosave())
        return 1;
    if (writeWholeCopy(autosavePath().c_str(), "Autosave") != T_save_result::saved) {
        C_message(messageAutosaveFailed).show();
        return 0;
    }
    return 1;
}
