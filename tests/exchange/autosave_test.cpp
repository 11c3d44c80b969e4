/*
 * Checks where autosave copies go, when they are written and what they leave untouched. Each test
 * first sets the drawing's name in the shared file folders, since the copy's path is derived from
 * it. It then asks autosavePath() for the path alone, or has commands.autosave() write a copy and
 * looks at the disk.
 */
#include "exchange/autosave.h"

#include "saving_fixture.h"

#include "database/drawing_header.h"
#include "settings/layer_table.h"
#include "platform/folders.h"
#include "settings/paths.h"
#include "support/drawing_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The copy beside the drawing unless a test asks for the autosave folder.
class AutosaveTest : public SavingTest
{
protected:
    void SetUp() override
    {
        SavingTest::SetUp();
        settings().setAutosaveMode(1);
    }
};

TEST_F(AutosaveTest, TheFileBesideTheDrawingOrInTheAutosaveFolder)
{
    struct Case
    {
        std::string quickSave;
        int mode;
        std::string folder;
        std::string expected;
    };
    const std::string plate = file("plate.kvd");
    // Mode 1 appends .auto to the drawing's full path. Mode 2 keeps only its file name, so
    // plate.kvd with folder eigen gives eigen/plate.kvd.auto, and an empty folder falls back to
    // the temporary one.
    const Case cases[] = {
        {"", 1, "", expandPath(("~Autosave" + std::to_string(getpid())).c_str()).c_str()},
        {plate, 1, "", plate + ".auto"},
        {plate, 2, "./autosave", file("autosave/plate.kvd.auto")},
        {plate, 2, file("eigen"), file("eigen/plate.kvd.auto")},
        {plate, 2, "", std::string(tempFolder().c_str()) + "/plate.kvd.auto"},
    };
    for (const Case &c : cases) {
        fileFolders().quickSaveName = c.quickSave.c_str();
        settings().setAutosaveMode(c.mode);
        settings().setAutosaveFolder(c.folder.c_str());
        EXPECT_EQ(std::string(autosavePath().c_str()), c.expected) << c.quickSave << c.folder;
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path())) << c.expected;
    }
}

// Two windows (two processes) with unnamed drawings autosave into two files.
TEST_F(AutosaveTest, UnnamedDrawingsOfTwoProcessesGoIntoTwoFiles)
{
    fileFolders().quickSaveName = C_string();
    const std::string own = autosavePath().c_str();
    const pid_t child = fork();
    // The child answers through its exit status, because a failed EXPECT there would stay in its
    // own memory. _exit keeps it from running the rest of the tests and the exit handlers
    // inherited from the parent.
    if (child == 0)
        _exit(std::string(autosavePath().c_str()) == own ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << own;
}

// The copy is written only after a change, and the drawing's name, modified flag and locked
// layers stay as they were.
TEST_F(AutosaveTest, WritesAChangedDrawingAndLeavesItAsItWas)
{
    fileFolders().quickSaveName = file("welle.kvd").c_str();
    const std::string copy = file("welle.kvd.auto");
    database->getHeader().setName("Welle");
    C_layer_table &layers = settings().getLayerTable();
    layers.setState(4, C_layer_table::displayOnly | C_layer_table::defined);

    EXPECT_EQ(commands.autosave(), 1);
    // An autosave does not count as a save; a separate flag records changes since the last copy.
    EXPECT_TRUE(database->isModified());
    EXPECT_EQ(database->getHeader().getName(), "Welle");
    EXPECT_EQ(layers.getState(4), C_layer_table::displayOnly | C_layer_table::defined);
    EXPECT_TRUE(loadsWithLines(copy, 3));
    EXPECT_NE(fileText(copy).find("\nAutosave\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(file("welle.kvd"))) << "never the drawing's own file";

    fs::remove(copy);
    // The result is 1 even when nothing is written, so only the absence of the copy removed above
    // proves the skip.
    EXPECT_EQ(commands.autosave(), 1);
    EXPECT_FALSE(fs::exists(copy)) << "nothing changed since";
}

// A copy that cannot be written says so and is tried again at the next tick.
TEST_F(AutosaveTest, AFailedCopyIsTriedAgain)
{
    fileFolders().quickSaveName = file("welle.kvd").c_str();
    // A directory in the copy's place makes the write fail.
    fs::create_directories(file("welle.kvd.auto"));
    EXPECT_EQ(commands.autosave(), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"AUTOSAVE FAILED"});
    // If the failure cleared this flag, the next call would skip the drawing and still return 1.
    EXPECT_TRUE(database->isChangedSinceAutosave());
    fs::remove(file("welle.kvd.auto"));
    EXPECT_EQ(commands.autosave(), 1);
    EXPECT_TRUE(loadsWithLines(file("welle.kvd.auto"), 3));
}

} // namespace
