/*
 * Checks how C_filecommands turns the answer of a file selector into folder names, the working
 * folder and the header of the open drawing. selectFile() passes a dialog number and a kind to the
 * scripted selector, then spreads the answer over fileFolders(). Other tests go through execute()
 * to reach the same selection or a typed name, and through the controller link to read the names
 * back. The names, the settings and the working folder are shared state, so a test sets what it
 * depends on before it calls a command.
 */
#include "exchange/file_selection.h"

#include "controller/neighbour_links.h"
#include "database/drawing_file.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/settings.h"
#include "support/scripted_selector.h"
#include "support/environment_guard.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The module without a controller, a drawing, and the folders the selections start in and
// answer: "base" (the base folder), "frames" (the frame folder of the settings) and "answer",
// which holds the drawing "answer/x.kvd".
class FileSelectionTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "49\tnicht vorhanden\n216\tName\n243\tEinfuegen?\n");
        newDrawing();
        for (const char *folder : {"base", "frames", "answer"})
            fs::create_directories(root / folder);
        settings().setFrameFolder(path("frames").c_str());
        fileFolders().baseFolder = path("base").c_str();
        // The scale 4.0 is written into answer/x.kvd only. Going back to 1.0 before the second
        // newDrawing() keeps the open drawing's header different, which the header test needs to
        // see whether it was replaced.
        settings().setScale(4.0);
        ASSERT_EQ(saveDrawing(path("answer/x.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        settings().setScale(1.0);
        newDrawing();
    }
    void TearDown() override
    {
        // The drawing is closed while the temporary installation still exists.
        closeDrawing();
        TempInstallation::TearDown();
    }

    std::string path(const char *name) const { return (root / name).string(); }

    C_scripted_shell shell;
    C_scripted_selector selector;
    C_filecommands commands{nullptr};
};

TEST_F(FileSelectionTest, TheDialogNumberDecidesStartModeAndWhereTheAnswerGoes)
{
    struct Row
    {
        int dialog;
        int mode;
        T_selection selection;
        // An empty text stands for the working folder, which the loop sets to root.
        const char *start;
        C_string C_file_folders::*target;   // line 2; null: not read
        bool takesFolder;                    // line 1 becomes chosenFolder and the base folder
    };
    const Row rows[] = {
        {51, 0, T_selection::file, "base", &C_file_folders::drawingPath, true},
        {52, 1, T_selection::file, "base", &C_file_folders::drawingPath, true},
        {53, 1, T_selection::file, "base", &C_file_folders::drawingPath, true},
        {105, 0, T_selection::file, "base", nullptr, true},
        {56, 1, T_selection::file, "", &C_file_folders::auxFilePath, true},
        {86, 1, T_selection::file, "base", &C_file_folders::tableFilePath, true},
        {93, 1, T_selection::file, "base", &C_file_folders::layerListPath, false},
        {100, 1, T_selection::file, "frames", &C_file_folders::drawingPath, false},
        {60, 1, T_selection::folder, "base", nullptr, true},
        {58, 1, T_selection::folder, "base", nullptr, true},
        {57, 1, T_selection::newFolder, "base", nullptr, true},
    };
    // With this value dialog 93 starts in the base folder.
    settings().setLayerListFolder("nein");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dialog);
        // Names left by the previous row would satisfy the checks below, so they are cleared
        // first. The base folder then has to be set again.
        resetFileFolders();
        C_file_folders &folders = fileFolders();
        folders.baseFolder = path("base").c_str();
        // A row that takes the folder also enters it, so the working folder is put back for the
        // next row; dialog 56 starts there.
        fs::current_path(root);
        selector.requests.clear();
        selector.chooseFile(path("answer"), path("answer/x.kvd"));

        // The 7 has no effect on the row; it only shows that the kind reaches the selector
        // unchanged.
        EXPECT_EQ(commands.selectFile(row.dialog, 7), 1);
        ASSERT_EQ(selector.requests.size(), 1u);
        const C_scripted_selector::C_request &asked = selector.requests[0];
        EXPECT_EQ(asked.mode, row.mode);
        EXPECT_EQ(asked.kind, 7);
        EXPECT_EQ(asked.selection, row.selection);
        EXPECT_EQ(asked.startFolder, *row.start ? path(row.start) : root.string());
        if (row.target) {
            EXPECT_EQ(folders.*row.target, path("answer/x.kvd").c_str());
        }
        // Catches a dialog that writes the drawing path besides its own target, for example 86,
        // which may fill only tableFilePath.
        EXPECT_EQ(folders.drawingPath.length() > 0,
                  row.target == &C_file_folders::drawingPath);
        EXPECT_EQ(std::string(folders.chosenFolder.c_str()), row.takesFolder ? path("answer") : "");
        EXPECT_EQ(fs::current_path() == root / "answer", row.takesFolder);
    }
}

TEST_F(FileSelectionTest, ACancelOrAFolderAloneAnswersZeroAndNothingOfAnEarlierAnswerComesBack)
{
    C_file_folders &folders = fileFolders();
    selector.chooseFile(path("answer"), path("answer/x.kvd"));
    ASSERT_EQ(commands.selectFile(52, 0), 1);
    // Replaces the name taken from the first answer. If a later call used that answer again,
    // drawingPath would turn back into the path of x.kvd.
    folders.drawingPath = "kept.kvd";

    selector.cancel();
    EXPECT_EQ(commands.selectFile(52, 0), 0);
    selector.chooseFolder(path("frames"));
    // A folder without a file gives 0 like a cancel, yet it still moves the base folder and the
    // chosen folder. A caller cannot conclude from 0 that nothing changed.
    EXPECT_EQ(commands.selectFile(52, 0), 0);
    EXPECT_EQ(folders.baseFolder, path("frames").c_str());
    EXPECT_EQ(folders.chosenFolder, path("frames").c_str());
    EXPECT_EQ(folders.drawingPath, "kept.kvd");

    // Without a selector a selection is a cancel: the last answer is not taken again.
    setFileSelector(nullptr);
    EXPECT_EQ(commands.selectFile(52, 0), 0);
    EXPECT_EQ(folders.drawingPath, "kept.kvd");
    EXPECT_EQ(folders.chosenFolder, path("frames").c_str());
    setFileSelector(&selector);
}

TEST_F(FileSelectionTest, OnlyTheSaveDialogTakesTheHeaderOfTheChosenDrawing)
{
    const double own = database->getHeader().getScale();
    ASSERT_NE(own, 4.0);
    // 51 has to come last: it replaces the header, so the scale would already be 4.0 when 52 and
    // 53 are compared with the drawing's own.
    for (int dialog : {53, 52, 51}) {
        SCOPED_TRACE(dialog);
        selector.chooseFile(path("answer"), path("answer/x.kvd"));
        ASSERT_EQ(commands.selectFile(dialog, 0), 1);
        EXPECT_EQ(database->getHeader().getScale(), dialog == 51 ? 4.0 : own);
    }
}

TEST_F(FileSelectionTest, TheFolderDialogForANewFolderKeepsTheAnsweredName)
{
    // SetUp makes no such folder; the selection takes the name over and leaves the making to
    // another command.
    selector.confirmFolder(path("base/neu"));
    EXPECT_EQ(commands.selectFile(57, 3), 1);
    EXPECT_EQ(fileFolders().baseFolder, path("base/neu").c_str());
}

TEST_F(FileSelectionTest, TheOpenCommandsAskForTheNameAsTheSelectorSwitchSays)
{
    selector.cancel();
    EXPECT_EQ(commands.execute(2, ""), 0);
    ASSERT_EQ(selector.requests.size(), 1u);
    EXPECT_EQ(selector.requests[0].mode, 1);

    // From here on the selector is off, so command 2 asks in the shell, with text 216 followed by
    // a colon. The request count staying at 1 proves that the selector was not asked again.
    commands.execute(49, "0");
    shell.cancel();
    EXPECT_EQ(commands.execute(2, ""), 0);
    EXPECT_EQ(shell.questions, std::vector<std::string>{"Name: "});
    EXPECT_EQ(selector.requests.size(), 1u);

    // A filled drawing asks first; "no" keeps it.
    database->add(new CLINE(C_point(0, 0), C_point(1, 0)));
    shell.no();
    EXPECT_EQ(commands.execute(2, ""), 0);
    EXPECT_EQ(shell.questions.back(), "Einfuegen?");
    // The "no" was used up by the question, so the command did ask instead of ending earlier.
    EXPECT_EQ(shell.unanswered(), 0u);
}

TEST_F(FileSelectionTest, TheControllerNamesTheFilesOfTheResultCodes)
{
    C_file_folders &folders = fileFolders();
    folders.drawingPath = "offen.kvd";
    folders.quickSaveName = "schnell.kvd";
    folders.chosenFolder = "/gewaehlt";
    C_file_commands_link &link = fileCommandsLink();
    // Code 3 gives the base folder, 4 the chosen folder, and 9 an empty text.
    EXPECT_EQ(link.fileNameText(3), path("base").c_str());
    EXPECT_EQ(link.fileNameText(4), "/gewaehlt");
    EXPECT_EQ(link.fileNameText(9).length(), 0);
    // The link's drawingPath() answers with the quick save name here, not with the field of the
    // same name in the folders.
    EXPECT_EQ(link.drawingPath(), "schnell.kvd");

    EXPECT_FALSE(link.pathNamesFile());
    EXPECT_EQ(link.fileNameText(1), "offen.kvd");
    // The mark makes the path count as a file name. adoptFileNameText() then copies the quick save
    // name over drawingPath and clears the mark, so the unmarked state must be checked before this
    // line.
    commands.setQuickSaveMarked(1);
    EXPECT_TRUE(link.pathNamesFile());
    link.adoptFileNameText();
    EXPECT_EQ(folders.drawingPath, "schnell.kvd");
    EXPECT_EQ(commands.getQuickSaveMarked(), 0);
}

TEST_F(FileSelectionTest, TheBaseFolderFollowsAKeywordOrAFolder)
{
    C_file_folders &folders = fileFolders();
    const EnvironmentGuard administrator{{"ZIDUVI_HOME"}};
    setenv("ZIDUVI_HOME", path("frames").c_str(), 1);
    // The ZIDUVI_HOME keyword leads to the Tolvix folder below the variable's value, not to the
    // value itself, so that folder must exist.
    fs::create_directories(root / "frames" / "Tolvix");
    fs::create_directories(root / "user" / "sub79");
    struct Case
    {
        std::string text;
        std::string folder;
        int result;
    };
    // "~sub79" is looked up below the user folder. The last case fails with 3238, but the base
    // folder still takes the text that was given.
    const Case cases[] = {
        {"TOLVIX_HOME", root.string(), 0},
        {"ZIDUVI_HOME", path("frames/Tolvix"), 0},
        {"USER_HOME", path("user"), 0},
        {path("answer"), path("answer"), 0},
        {"~sub79", path("user/sub79"), 0},
        {"fehlt", "fehlt", 3238},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(commands.execute(79, c.text.c_str()), c.result);
        EXPECT_EQ(folders.baseFolder, c.folder.c_str());
    }
    // Without the variable the keyword falls back to the installation root, the same folder as
    // TOLVIX_HOME, and still gives 0.
    unsetenv("ZIDUVI_HOME");
    EXPECT_EQ(commands.execute(79, "ZIDUVI_HOME"), 0);
    EXPECT_EQ(folders.baseFolder, root.c_str());
}

} // namespace
