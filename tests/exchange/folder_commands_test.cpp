/*
 * Checks the commands that delete files, make, enter and remove folders, switch the DXF backup and
 * move folders to and from an archive. They take their target from fileFolders(), which a test
 * fills directly or through the scripted selector or shell, and write the outcome back there.
 * Relative names depend on the working folder, so SetUp enters "work" and makes it the base folder
 * too. Scripted answers must be queued before the command that asks for them, in the order of its
 * questions.
 */
#include "exchange/file_commands.h"

#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/scripted_selector.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The module without a controller in a fresh installation; "work" is the working folder and the
// base folder.
class FolderCommandsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The texts are Latin-1 bytes. The literal is split after \xFC because the "c" that
        // follows is a hex digit and would otherwise be read as part of the escape.
        writeLib("messages_qt", "214\tOrdner entfernen\n221\tZeichnung l\xF6schen?\n"
                                "226\tDatei l\xF6schen?\n231\tWas zur\xFC" "ckholen\n"
                                "945\tAlles zur\xFC" "ckholen?\n1035\tDXF-Ordner\n"
                                "1047\tDXF sichern?\n");
        fs::create_directories(root / "work");
        settings();   // made on first use, it enters the user folder
        // Has to follow settings(): its first call made later would leave "work" in the middle of
        // a test.
        fs::current_path(root / "work");
        fileFolders().baseFolder = path("work").c_str();
    }
    void TearDown() override
    {
        resetFileFolders();
        TempInstallation::TearDown();
    }

    std::string path(const std::string &name) const { return (root / name).string(); }
    // The name is joined to root, so the file lands in the same place wherever a command has moved
    // the working folder.
    void writeFile(const std::string &name) const { std::ofstream(root / name) << "x"; }
    // Only a test that calls this has archive scripts; without them the archive command ends with
    // 4230.
    void installArchiveScripts() const
    {
        fs::create_directories(root / "lib" / "script");
        for (const char *script : {"tar_out", "tar_append", "tar_in"})
            fs::copy_file(fs::path(TOLVIX_TEST_LIB) / "script" / script,
                          root / "lib" / "script" / script);
    }

    C_scripted_shell shell;
    C_filecommands commands{nullptr};
};

TEST_F(FolderCommandsTest, DeletingADrawingAsksAndForgetsItOnlyAsTheQuickSaveTarget)
{
    struct Row
    {
        const char *name;
        bool quickSaveTarget;
        bool answerYes;
        bool readOnly;
        int result;
        bool deleted;
    };
    // A deleted drawing loses its drawingPath in both cases, but the quick save names go only if
    // they pointed to it. Refusing gives 0 as well, so the result alone does not tell whether the
    // file is gone. A failed delete keeps the names.
    const Row rows[] = {
        {"a.kvd", true, true, false, 0, true},
        {"b.kvd", false, true, false, 0, true},
        {"c.kvd", true, false, false, 0, false},
        {"d.kvd", false, true, true, 1223, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        C_file_folders &folders = fileFolders();
        writeFile(std::string("work/") + row.name);
        // Missing file permissions do not stop a delete on POSIX systems, where those of the
        // folder count. The 1223 therefore comes from the command's own refusal.
        if (row.readOnly)
            fs::permissions(root / "work" / row.name, fs::perms::all, fs::perm_options::remove);
        folders.drawingPath = path(std::string("work/") + row.name).c_str();
        folders.quickSaveName = row.quickSaveTarget ? folders.drawingPath : C_string("other.kvd");
        folders.quickSaveHeaderName = "header";
        row.answerYes ? shell.yes() : shell.no();

        EXPECT_EQ(commands.execute(53, ""), row.result);
        EXPECT_EQ(fs::exists(root / "work" / row.name), !row.deleted);
        const bool forgotten = row.deleted && row.quickSaveTarget;
        EXPECT_EQ(folders.quickSaveName.length() == 0, forgotten);
        EXPECT_EQ(folders.quickSaveHeaderName.length() == 0, forgotten);
        EXPECT_EQ(folders.drawingPath.length() == 0, row.deleted);
    }
    // The write-protected file was the last row, so the question comes before the refusal.
    EXPECT_EQ(shell.questions.back(), path("work/d.kvd") + ":\nZeichnung l\xF6schen?");
}

TEST_F(FolderCommandsTest, TheDeleteFrontEndsTakeTheNameFromTheSelectorOrTheInputLine)
{
    C_scripted_selector selector;
    writeFile("work/old.kvd");
    selector.chooseFile(path("work"), path("work/old.kvd"));
    shell.yes();
    EXPECT_EQ(commands.execute(6, ""), 0);
    EXPECT_FALSE(fs::exists(root / "work/old.kvd"));

    // The extension rule finds the drawing typed without its extension.
    settings().setAutoExtension(1);
    writeFile("work/named.kvd");
    // With the selector off, the name comes from the shell, so a typed name and a yes are queued
    // for command 9.
    commands.execute(49, "0");
    fileFolders().auxFilePath = "named";
    shell.answer("named");
    shell.yes();
    EXPECT_EQ(commands.execute(9, ""), 0);
    EXPECT_FALSE(fs::exists(root / "work/named.kvd"));
    // Success empties auxFilePath, while the failed delete further down leaves the name in place.
    EXPECT_EQ(fileFolders().auxFilePath, "");

    writeFile("work/kept.txt");
    fs::permissions(root / "work" / "kept.txt", fs::perms::all, fs::perm_options::remove);
    shell.answer("kept.txt");
    shell.yes();
    // Command 9 reports the write-protected file as 2228, where command 53 gives 1223.
    EXPECT_EQ(commands.execute(9, ""), 2228);
    EXPECT_TRUE(fs::exists(root / "work/kept.txt"));
    EXPECT_EQ(fileFolders().auxFilePath, "kept.txt");

    // Command 6 also asks in the shell now; a cancelled name gives 0, just as a finished delete
    // does.
    shell.cancel();
    EXPECT_EQ(commands.execute(6, ""), 0);
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(FolderCommandsTest, TheBaseFolderIsMadeChangedToAndRemovedWithItsFullPath)
{
    C_file_folders &folders = fileFolders();
    // A relative name is resolved against the working folder, so "neu" becomes work/neu and is
    // stored with its full path.
    folders.baseFolder = "neu";
    EXPECT_EQ(commands.execute(57, ""), 0);
    EXPECT_TRUE(fs::is_directory(root / "work/neu"));
    EXPECT_EQ(folders.baseFolder, path("work/neu").c_str());
    EXPECT_EQ(fs::current_path(), root / "work") << "making a folder does not enter it";
    EXPECT_EQ(commands.execute(57, ""), 0) << "a folder that is there counts as made";

    folders.baseFolder = "neu";
    EXPECT_EQ(commands.execute(58, ""), 0);
    EXPECT_EQ(fs::current_path(), root / "work/neu");
    // The working folder is work/neu by now, so the missing folder is looked for there.
    folders.baseFolder = "fehlt";
    EXPECT_EQ(commands.execute(58, ""), 3238);

    // Removing the working folder moves to the user folder first.
    folders.baseFolder = path("work/neu").c_str();
    EXPECT_EQ(commands.execute(59, ""), 0);
    EXPECT_FALSE(fs::exists(root / "work/neu"));
    EXPECT_EQ(fs::current_path(), root / "user");
    EXPECT_EQ(folders.baseFolder, path("user").c_str());

    // Only an empty folder goes.
    writeFile("work/file.txt");
    folders.baseFolder = path("work").c_str();
    // The file makes the removal fail with 3215 and survives it.
    EXPECT_EQ(commands.execute(59, ""), 3215);
    EXPECT_TRUE(fs::exists(root / "work/file.txt"));
}

TEST_F(FolderCommandsTest, TheFolderFrontEndsAskForAFolder)
{
    C_scripted_selector selector;
    // The confirmed folder does not exist yet; command 5 makes it after the selection.
    selector.confirmFolder(path("work/made"));
    EXPECT_EQ(commands.execute(5, ""), 0);
    EXPECT_TRUE(fs::is_directory(root / "work/made"));
    ASSERT_EQ(selector.requests.size(), 1u);
    EXPECT_EQ(selector.requests[0].selection, T_selection::newFolder);

    commands.execute(49, "0");
    shell.answer(path("work/made"));
    // Command 4 can remove the folder because nothing was put into it.
    EXPECT_EQ(commands.execute(4, ""), 0);
    EXPECT_FALSE(fs::exists(root / "work/made"));
    EXPECT_EQ(shell.questions.back(), "Ordner entfernen: ");
}

TEST_F(FolderCommandsTest, TheBackupQuestionSwitchesTheCopiesAndStoresTheMadeFolder)
{
    settings().setDxfBackupMode(1);
    // "No" ends the command after a single answer, so no folder is asked for.
    shell.no();
    EXPECT_EQ(commands.execute(47, ""), 0);
    EXPECT_EQ(settings().getDxfBackupMode(), 0);
    EXPECT_EQ(shell.unanswered(), 0u);

    settings().setDxfBackupFolder("dxf");
    shell.yes();
    // An empty answer accepts the offered default, the stored "dxf". It is made below the working
    // folder and replaces the setting with its full path, which stays valid when the working
    // folder changes.
    shell.answer("");
    EXPECT_EQ(commands.execute(47, ""), 0);
    EXPECT_EQ(settings().getDxfBackupMode(), 1);
    EXPECT_EQ(shell.defaults.back(), "dxf");
    EXPECT_TRUE(fs::is_directory(root / "work/dxf"));
    EXPECT_EQ(settings().getDxfBackupFolder(), path("work/dxf").c_str());
    EXPECT_EQ(fs::current_path(), root / "work");

    // A folder below a file cannot be made.
    writeFile("work/file.txt");
    shell.yes();
    shell.answer("file.txt/dxf");
    EXPECT_EQ(commands.execute(47, ""), 5238);
}

TEST_F(FolderCommandsTest, TheArchiveGetsItsFolderRelativeToTheBaseFolder)
{
    struct Row
    {
        const char *chosen;
        std::string argument;
    };
    // The base folder is cut off the front: with work as base, work/jobs/a leaves "jobs/a", and
    // the base itself or an empty choice leaves ".". A folder outside the base keeps its full
    // path.
    const Row rows[] = {
        {"", "."},
        {"work", "."},
        {"work/jobs/a", "jobs/a"},
        {"elsewhere/b", path("elsewhere/b")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.chosen);
        C_file_folders &folders = fileFolders();
        folders.baseFolder = path("work").c_str();
        folders.chosenFolder = *row.chosen ? path(row.chosen).c_str() : "";
        // The command fails, but chosenFolder has been rewritten before that, so the argument can
        // be checked without running a script.
        EXPECT_EQ(commands.execute(61, ""), 4230) << "no script installed";
        EXPECT_EQ(folders.chosenFolder, row.argument.c_str());
    }
}

TEST_F(FolderCommandsTest, AFolderWrittenToTheArchiveComesBack)
{
    installArchiveScripts();
    fs::create_directories(root / "work/jobs/a");
    writeFile("work/jobs/a/part.kvd");
    C_file_folders &folders = fileFolders();
    folders.chosenFolder = path("work/jobs").c_str();
    EXPECT_EQ(commands.execute(61, ""), 0);
    EXPECT_TRUE(fs::exists(root / "home/tolvix-archive/medium0.tar"));
    // With the originals gone, a file found later can only have come from the archive.
    fs::remove_all(root / "work/jobs");

    // Command 10 takes two answers: a blank one to the question what to fetch, then yes or no.
    // "No" gives 0 and restores nothing.
    shell.answer(" ");
    shell.no();
    EXPECT_EQ(commands.execute(10, ""), 0);
    EXPECT_FALSE(fs::exists(root / "work/jobs"));

    shell.answer(" ");
    shell.yes();
    EXPECT_EQ(commands.execute(10, ""), 0);
    EXPECT_TRUE(fs::exists(root / "work/jobs/a/part.kvd"));

    // The other medium has no archive: the failure names the base folder.
    shell.answer(" ");
    shell.yes();
    EXPECT_EQ(commands.execute(40, ""), 3232);
}

TEST_F(FolderCommandsTest, TheFileBrowserBelongsToTheProductDataMode)
{
    settings().setOutputMode(T_output_mode::drawing);
    // In drawing mode command 1 ends with 0 and shows no message.
    EXPECT_EQ(commands.execute(1, ""), 0);
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
