/*
 * Drives the file commands against a temporary installation to check how drawings become plot
 * files and how the temporary plot folder is cleared. The fixture saves small drawings into a
 * source folder, queues replies in a scripted shell or selector, and then runs a command by its
 * number. A test then looks at the returned code, the files on disk and the state the command
 * shares with the rest of the program: current drawing, settings, remembered folders and the
 * message switch. Replies are used up in the order they were queued, so a test must queue them
 * before the command, in the order it asks.
 */
#include "exchange/plot_files.h"

#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "exchange/saving.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/recording_window.h"
#include "support/scripted_selector.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each message number a text of its own, so that a test can tell from a recorded question
// which message was used: 1039 shows up as "QUELLE: " and 1046 as "ZIEL: ".
constexpr const char *catalogue = "49\tNICHT VORHANDEN\n"
                                  "220\tDATEI\n"
                                  "250\tNAME\n"
                                  "1039\tQUELLE\n"
                                  "1040\tVORHER SPEICHERN\n"
                                  "1044\tTMP LOESCHEN\n"
                                  "1046\tZIEL\n"
                                  "1117\tQUELLE WAEHLEN\n"
                                  "1118\tZIEL WAEHLEN\n";

// Plotter 1 is a pen plotter, 2 one of a type without a device; 3 has no line. The folder
// "zeichnungen" holds a drawing, a drawing in a sub-folder and a note that is no drawing.
class PlotFilesTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", catalogue);
        // The letter after a plotter's name is its plot type and becomes the file suffix: with
        // plotter 1, welle.kvd is plotted to welle.kvd.B.
        writeLib("config", "Pplotter1 B\nPplotter2 X\n");
        registerGeometricElements();
        replaceCurrentDatabase();
        setMainWindowLink(&window);
        // Argument 0 makes the commands ask for names in the input line; the selector test
        // switches to 1.
        commands.execute(49, "0");
        source = root / "zeichnungen";
        target = root / "plots";
        fs::create_directories(source / "unter");
        saveLines(source / "welle.kvd", 1);
        saveLines(source / "unter" / "nabe.kvd", 2);
        std::ofstream(source / "notiz.txt") << "keine Zeichnung\n";
    }
    void TearDown() override
    {
        // The link points at a member of the fixture, so it must be cleared before the fixture is
        // destroyed.
        setMainWindowLink(nullptr);
        dropCurrentDatabase();
        resetFileFolders();
        TempInstallation::TearDown();
    }

    static void addLine(double y)
    {
        currentDatabase()->add(new CLINE(C_point(0, y), C_point(100, y)));
    }
    // A drawing of that many lines saved to the file; the current drawing stays empty.
    static void saveLines(const fs::path &file, int lines)
    {
        // Lines lie at y = 10, 20 and so on; two lines give 10 and 20.
        for (int i = 0; i < lines; ++i)
            addLine(10.0 * (i + 1));
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(saveDrawing(file.c_str(), T_output_mode::drawing, 0, 0), 0);
        // Without a new database the next file would also contain the lines of this one.
        replaceCurrentDatabase();
    }
    // The folder plot through command 65: the source in the input line, then the target.
    int plotFolderTo(const fs::path &target)
    {
        shell.answer(source.string());
        shell.answer(target.string());
        return commands.execute(65, "");
    }

    C_filecommands commands{nullptr};
    C_scripted_shell shell;
    C_recording_window window;
    fs::path source;
    fs::path target;
};

TEST_F(PlotFilesTest, TheFolderPlotWritesAPlotFileForEveryDrawingBelowTheSource)
{
    addLine(5);
    // An unmodified drawing brings no question about saving, so source and target are the only
    // questions expected below.
    currentDatabase()->setModified(0);
    EXPECT_EQ(plotFolderTo(target), 0);
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"QUELLE: ", "ZIEL: "}));
    std::vector<std::string> written;
    for (const fs::directory_entry &entry : fs::directory_iterator(target))
        written.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before the comparison.
    // Finding nabe.kvd.B here also shows that drawings from sub-folders land directly in the
    // target, while the note is passed over.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"nabe.kvd.B", "welle.kvd.B"}));
    const std::string plot = fileText(target / "nabe.kvd.B");
    EXPECT_TRUE(plot.starts_with("MV 40 0 \n")) << plot;
    // The saved lines are 100 long and come out as 4000, which is 40 plot units for each drawing
    // unit.
    EXPECT_NE(plot.find("DR 4000 0\n"), std::string::npos) << "the drawing's lines are plotted";
    EXPECT_EQ(C_message::showDialogs, 1);
    // An empty drawing counts 1 and each added line one more, so 1 means that the user's line is
    // gone as well.
    EXPECT_EQ(currentDatabase()->countElements(), 1) << "the run ends with an empty drawing";
    // The remembered source is the resolved path, so the expected one is made canonical too, in
    // case the temporary folder is reached through a link.
    EXPECT_EQ(std::string(fileFolders().batchSourceFolder.c_str()), fs::canonical(source).string());

    // A second run knows its source and asks for nothing.
    fs::remove_all(target);
    EXPECT_EQ(commands.execute(66, ""), 0);
    EXPECT_TRUE(fs::exists(target / "welle.kvd.B"));
}

TEST_F(PlotFilesTest, TheFoldersChosenInTheSelectorArePlotted)
{
    C_scripted_selector selector;
    commands.execute(49, "1");
    selector.confirmFolder(source.string());
    // The chosen folder is offered as the default of the input line, and the empty reply accepts
    // it.
    shell.answer("");
    selector.confirmFolder(target.string());
    shell.answer("");
    EXPECT_EQ(commands.execute(65, ""), 0);
    EXPECT_TRUE(fs::exists(target / "welle.kvd.B"));
    ASSERT_EQ(selector.requests.size(), 2u);
    EXPECT_EQ(selector.requests[0].selection, T_selection::folder);
    EXPECT_EQ(shell.defaults, (std::vector<std::string>{source.string(), target.string()}));
}

// Every way out of the folder plot shows message boxes again; no way out discards the drawing
// the user had, unless it was saved.
TEST_F(PlotFilesTest, EveryWayOutRestoresTheMessageSwitchAndKeepsAnUnsavedDrawing)
{
    struct Case
    {
        const char *name;
        short plotter;
        bool modified;
        std::vector<std::string> answers;   // "no" answers a question with no, "" cancels
        int result;
    };
    const std::string sourceText = source.string();
    const std::string targetText = target.string();
    // The rows follow the order of the checks: the source must exist, then the plotter must have a
    // usable type, then a changed drawing is offered for saving, and only then is the target asked
    // for. Both 174 rows therefore queue no target. In the last row the target lies below a
    // regular file, so the folder cannot be created.
    const Case cases[] = {
        {"target cancelled", 1, false, {sourceText, ""}, 0},
        {"source missing", 1, false, {(root / "fehlt").string()}, 4238},
        {"no plot type", 3, false, {sourceText}, 174},
        {"type without device", 2, false, {sourceText}, 174},
        {"not saved first", 1, true, {sourceText, "no"}, 0},
        {"target not made", 1, false, {sourceText, (source / "welle.kvd" / "x").string()}, 4050},
    };
    for (const Case &c : cases) {
        // A run remembers its source, so it is cleared to keep one case from influencing the next.
        fileFolders().batchSourceFolder = C_string();
        settings().setPlotterNumber(c.plotter);
        addLine(5);
        currentDatabase()->setModified(c.modified);
        for (const std::string &answer : c.answers) {
            if (answer == "no")
                shell.no();
            else if (answer.empty())
                shell.cancel();
            else
                shell.answer(answer);
        }
        EXPECT_EQ(commands.execute(65, ""), c.result) << c.name;
        EXPECT_EQ(C_message::showDialogs, 1) << c.name;
        // A reply left over would mean that the command stopped earlier than the row expects.
        EXPECT_EQ(shell.unanswered(), 0u) << c.name;
        // 2 is the empty drawing's 1 plus the user's line, so the drawing is still there.
        EXPECT_EQ(currentDatabase()->countElements(), 2) << c.name;
        EXPECT_FALSE(fs::exists(target)) << c.name;
        replaceCurrentDatabase();
    }
}

TEST_F(PlotFilesTest, AChangedDrawingIsSavedBeforeTheRun)
{
    addLine(5);
    currentDatabase()->setModified(1);
    // The save question comes between source and target, so the replies for the save are queued
    // between those two.
    shell.answer(source.string());
    shell.yes();
    shell.answer((root / "vorher.kvd").string());
    shell.answer("");
    shell.answer(target.string());
    EXPECT_EQ(commands.execute(65, ""), 0);
    EXPECT_TRUE(fs::exists(root / "vorher.kvd"));
    EXPECT_TRUE(fs::exists(target / "welle.kvd.B"));
}

// The plot-file copy of a save: the writer appends the plot type of the current plotter.
TEST_F(PlotFilesTest, ThePlotFileCopyAnswersByPlotTypeAndFile)
{
    registerPlotFileWriter();
    addLine(5);
    struct Case
    {
        short plotter;
        fs::path target;
        int result;
    };
    // Unlike the folder plot, which creates its target, the copy fails with 8060 when the folder
    // is not there.
    const Case cases[] = {
        {1, root / "teil", 0},
        {3, root / "ohne", 174},
        {2, root / "fremd", 174},
        {1, root / "fehlt" / "teil", 8060},
    };
    for (const Case &c : cases) {
        settings().setPlotterNumber(c.plotter);
        EXPECT_EQ(runExport(T_export::plotFile, c.target.c_str()), c.result) << c.target;
    }
    EXPECT_TRUE(fileText(root / "teil.B").starts_with("MV 40 0 \n"));
    // A missing type would leave a bare dot at the end of the name, so that is the name looked
    // for.
    EXPECT_FALSE(fs::exists(root / "ohne."));
    EXPECT_FALSE(fs::exists(root / "fremd.X"));
    // The path is recorded with its suffix even though the last case failed.
    EXPECT_EQ(fileFolders().plotFilePath, (root / "fehlt" / "teil.B").c_str())
        << "message 60 names the file";
    // The writer is registered outside the fixture and TearDown does not remove it, so it is taken
    // out here.
    setExportWriter(T_export::plotFile, nullptr);
}

TEST_F(PlotFilesTest, ClearingThePlotTemporariesRemovesOnlyARealFolder)
{
    const fs::path plotTemp = root / "user" / "plot" / "tmp_plot";
    const fs::path kept = root / "behalten";
    fs::create_directories(plotTemp / "alt");
    std::ofstream(plotTemp / "alt" / "a.H2") << "x";
    fs::create_directories(kept);
    std::ofstream(kept / "wichtig") << "x";

    shell.no();
    EXPECT_EQ(commands.execute(67, ""), 0);
    EXPECT_TRUE(fs::exists(plotTemp / "alt" / "a.H2")) << "no keeps it";
    shell.yes();
    EXPECT_EQ(commands.execute(67, ""), 0);
    EXPECT_FALSE(fs::exists(plotTemp));

    // Without one in the plot folder the user folder's is taken; a link is never followed.
    fs::create_directory_symlink(kept, root / "user" / "tmp_plot");
    shell.yes();
    EXPECT_EQ(commands.execute(67, ""), 0);
    // Removing through the link would have deleted this file.
    EXPECT_TRUE(fs::exists(kept / "wichtig"));
    // Removes the link itself and not the folder behind it, which frees the name for a real
    // folder.
    fs::remove(root / "user" / "tmp_plot");
    fs::create_directories(root / "user" / "tmp_plot" / "x");
    shell.yes();
    EXPECT_EQ(commands.execute(67, ""), 0);
    EXPECT_FALSE(fs::exists(root / "user" / "tmp_plot"));
}

} // namespace
