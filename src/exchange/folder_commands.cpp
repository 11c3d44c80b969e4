#include "exchange/folder_commands.h"

#include "exchange/file_commands.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int messageUnavailable = 49;
constexpr int promptWorkingFolder = 0;
constexpr int questionDeleteDrawing = 221;
constexpr int questionDeleteFile = 226;
constexpr int questionDxfBackup = 1047;
constexpr int questionPlotBackup = 1048;
constexpr int promptDxfBackupFolder = 1035;
constexpr int promptPlotBackupFolder = 1038;
constexpr int drawingNotDeleted = 1223;
constexpr int fileNotDeleted = 2228;
constexpr int folderNotMade = 3212;
constexpr int folderNotEntered = 3238;
constexpr int folderNotRemoved = 3215;
constexpr int archiveFailed = 4230;
constexpr int restoreFailed = 3232;
constexpr int dxfBackupFolderNotMade = 5238;
constexpr int plotBackupFolderNotMade = 7238;

namespace fs = std::filesystem;

// Asks "<path>:\n<question>" with "no" as the default button.
bool confirmedForPath(const C_string &path, int question)
{
    return C_message(2, path.c_str(), 2, ":\n", 1, question, 0).askYesNo();
}

// Deletes the file after the question; the answer 0, or failure when it stays.
int deleteAfterQuestion(const C_string &path, int question, int failure)
{
    if (!confirmedForPath(path, question))
        return 0;
    std::error_code error;
    if (isReadOnlyFile(path) || !fs::is_regular_file(path.c_str(), error) ||
        !fs::remove(path.c_str(), error))
        return failure;
    return 0;
}

// The name with the drawing's extension when only that form exists.
C_string existingForm(const C_string &name)
{
    C_string extended = name;
    C_filecommands::applyExtension(extended, 0);
    return !pathExists(name) && pathExists(extended) ? extended : name;
}

bool samePath(const C_string &a, const C_string &b)
{
    std::error_code error;
    return a == b || fs::equivalent(a.c_str(), b.c_str(), error);
}

// The backup folder of the automatic copies: asked with the entry as default, made when it does
// not exist, and stored with its full path.
int askBackupFolder(C_string &entry, int prompt, int failure, void (C_defaults::*store)(const C_string &))
{
    if (C_message(prompt).inputText(entry) == 2)
        return 0;
    const C_string folder = expandPath(entry.c_str());
    std::error_code error;
    if (!isFolder(folder) && !fs::create_directories(folder.c_str(), error))
        return failure;
    entry = fullFolderPath(folder);
    (settings().*store)(entry);
    return 0;
}

// The folder the archive scripts get: "." for the base folder itself, a folder inside it relative
// to it, any other folder whole.
C_string archiveFolderArgument(const C_file_folders &folders)
{
    const std::string chosen = folders.chosenFolder.c_str();
    const std::string base = folders.baseFolder.c_str();
    if (chosen.empty() || chosen == base)
        return ".";
    if (!base.empty() && chosen.size() > base.size() + 1 && chosen.compare(0, base.size(), base) == 0 &&
        chosen[base.size()] == '/')
        return expandPath(chosen.substr(base.size() + 1).c_str());
    return expandPath(chosen.c_str());
}

std::string scriptPath(const char *name)
{
    return std::string(expandPath("$lib/script").c_str()) + "/" + name;
}

int runArchiveScript(const char *name, short medium, const C_string &folder)
{
    return runProgramWait(scriptPath(name).c_str(), {std::to_string(medium), folder.c_str()});
}

// The archive commands start from the working folder: it is the default answer and the folder
// their folder argument is relative to.
void takeWorkingFolderAsChosen()
{
    C_file_folders &folders = fileFolders();
    folders.chosenFolder = currentFolder();
    folders.baseFolder = folders.chosenFolder;
}

int askDxfBackupFolder()
{
    C_file_folders &folders = fileFolders();
    folders.dxfBackupFolderEntry = settings().getDxfBackupFolder();
    return askBackupFolder(folders.dxfBackupFolderEntry, promptDxfBackupFolder,
                           dxfBackupFolderNotMade, &C_defaults::setDxfBackupFolder);
}

int askPlotBackupFolder()
{
    C_file_folders &folders = fileFolders();
    folders.plotBackupFolderEntry = settings().getPlotBackupFolder();
    return askBackupFolder(folders.plotBackupFolderEntry, promptPlotBackupFolder,
                           plotBackupFolderNotMade, &C_defaults::setPlotBackupFolder);
}

} // namespace

int deleteFile()
{
    C_file_folders &folders = fileFolders();
    const C_string path = existingForm(expandPath(folders.drawingPath.c_str()));
    const int result = deleteAfterQuestion(path, questionDeleteDrawing, drawingNotDeleted);
    if (result != 0 || pathExists(path))
        return result;
    if (folders.quickSaveName.length() > 0 && samePath(folders.quickSaveName, folders.drawingPath)) {
        folders.quickSaveName = "";
        folders.quickSaveHeaderName = "";
    }
    folders.drawingPath = "";
    return 0;
}

int deleteAuxFile()
{
    C_file_folders &folders = fileFolders();
    const C_string path = existingForm(expandPath(folders.auxFilePath.c_str()));
    const int result = deleteAfterQuestion(path, questionDeleteFile, fileNotDeleted);
    if (result == 0 && !pathExists(path))
        folders.auxFilePath = "";
    return result;
}

// A folder that is there already, made meanwhile in the file dialog say, counts as made.
int makeBaseFolder()
{
    C_file_folders &folders = fileFolders();
    const C_string folder = expandPath(folders.baseFolder.c_str());
    std::error_code error;
    if (!isFolder(folder) && !fs::create_directory(folder.c_str(), error))
        return folderNotMade;
    folders.baseFolder = fullFolderPath(folder);
    return 0;
}

int changeBaseFolder()
{
    C_file_folders &folders = fileFolders();
    const C_string folder = expandPath(folders.baseFolder.c_str());
    if (!isFolder(folder))
        return folderNotEntered;
    folders.baseFolder = enterFolder(folder);
    return 0;
}

// Only an empty folder is removed. When it is the working folder, the user folder becomes the
// working folder first.
int removeBaseFolder()
{
    C_file_folders &folders = fileFolders();
    const C_string folder = expandPath(folders.baseFolder.c_str());
    if (samePath(folder, currentFolder()))
        enterFolder(expandPath("~."));
    std::error_code error;
    if (!isFolder(folder) || !fs::is_empty(folder.c_str(), error) ||
        !fs::remove(folder.c_str(), error))
        return folderNotRemoved;
    folders.baseFolder = currentFolder();
    return 0;
}

int archiveOut(short medium)
{
    C_file_folders &folders = fileFolders();
    folders.chosenFolder = archiveFolderArgument(folders);
    return runArchiveScript("tar_out", medium, folders.chosenFolder) == 0 ? 0 : archiveFailed;
}

int archiveAppend(short medium)
{
    C_file_folders &folders = fileFolders();
    folders.chosenFolder = archiveFolderArgument(folders);
    return runArchiveScript("tar_append", medium, folders.chosenFolder) == 0 ? 0 : archiveFailed;
}

// A blank answer restores the whole archive after a question; any other answer names what to
// restore.
int restoreArchive(short medium)
{
    C_string answer = " ";
    if (C_message(medium == 0 ? 231 : 848).askText(answer) == C_message::answerCancelled)
        return 0;
    std::vector<std::string> arguments{std::to_string(medium)};
    if (answer.length() == 0 || answer.c_str()[0] == ' ') {
        if (!C_message(medium == 0 ? 945 : 944).askYesNo())
            return 0;
    } else {
        arguments.push_back(expandPath(answer.c_str()).c_str());
    }
    return runProgramWait(scriptPath("tar_in").c_str(), arguments) == 0 ? 0 : restoreFailed;
}

int switchDxfBackup()
{
    const bool on = C_message(questionDxfBackup).askYesNoDefaultYes();
    settings().setDxfBackupMode(on ? 1 : 0);
    return on ? askDxfBackupFolder() : 0;
}

int switchPlotBackup()
{
    const bool on = C_message(questionPlotBackup).askYesNoDefaultYes();
    settings().setPlotBackupMode(on ? 1 : 0);
    return on ? askPlotBackupFolder() : 0;
}

int askArchive(C_filecommands &files, short medium, bool append)
{
    takeWorkingFolderAsChosen();
    const int dialog = append ? (medium == 0 ? 62 : 64) : (medium == 0 ? 61 : 63);
    const int message = append ? (medium == 0 ? 906 : 907) : (medium == 0 ? 229 : 847);
    const int asked = files.askFileName(dialog, 3, message, fileFolders().chosenFolder);
    if (asked != C_filecommands::goOn)
        return asked;
    return append ? archiveAppend(medium) : archiveOut(medium);
}

// The browser of the drawing folders belongs to the product-data client's output mode: the
// desktop's file browser opens the working folder.
int startFileBrowser()
{
    if (settings().getOutputMode() != T_output_mode::browser)
        return 0;
    return runProgramNoWait("xdg-open", {currentFolder().c_str()}) > 0 ? 0 : messageUnavailable;
}

int askMakeFolder(C_filecommands &files)
{
    C_string name;
    const int asked = files.askFileName(57, 3, 210, name);
    if (asked != C_filecommands::goOn)
        return asked;
    if (!files.getUseFileSelector())
        fileFolders().baseFolder = name;
    return makeBaseFolder();
}

int showWorkingFolder()
{
    C_string folder = currentFolder();
    C_message(promptWorkingFolder).askText(folder);
    return 0;
}
