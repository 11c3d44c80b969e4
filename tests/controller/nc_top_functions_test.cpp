/*
 * Drives the functions that start, annotate, undo and write an NC path kept in one global list.
 * Answers are queued on a scripted shell before a call, and the outcome is read from the list, the
 * recorded display lines or the written file. Starting anew asks first whether an existing path
 * may be dropped and then for a file name, which is kept in the list and used by the later write.
 */
#include "controller/nc_top_functions.h"

#include "controller/system_function_registry.h"
#include "devices/nctop_list.h"
#include "settings/paths.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// The program's path on a recording canvas; every message shows as "m<number>".
class NcTopFunctionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        std::string catalogue;
        for (int n : {573, 585, 586, 587, 588, 589, 590, 594, 596})
            catalogue += std::to_string(n) + "\tm" + std::to_string(n) + "\n";
        writeLib("messages_qt", catalogue.c_str());
        setMainDisplay(&display);
    }
    void TearDown() override
    {
        // The canvas belongs to the fixture and is destroyed after this call, so the global
        // pointer is cleared while it still exists.
        setMainDisplay(nullptr);
        TempInstallation::TearDown();
    }

    // A path from (0, 0) along (10, 0) and up to (10, 5).
    void buildPath()
    {
        C_nctop_list &path = nctopList();
        // The end point is set before the first insert, so that each piece joins where the one
        // before it ended.
        path.setReferencePoint({0, 0});
        path.setEndPoint({0, 0});
        add(std::make_unique<C_nctop_point>(C_point(0, 0)));
        add(std::make_unique<C_nctop_line>(C_line_geometry({0, 0}, {10, 0})));
        add(std::make_unique<C_nctop_line>(C_line_geometry({10, 0}, {10, 5})));
    }
    static void add(std::unique_ptr<C_nctop_geometric> piece)
    {
        // The pointer is passed by reference, and 1 means that the piece was accepted. A failed
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(nctopList().insert(piece), 1);
    }

    std::string writtenFile()
    {
        // An output stream creates a file but no folders, so the folder has to exist before the
        // write.
        fs::create_directories(nctopFolder().c_str());
        const std::string path = nctopList().getFileName().c_str();
        // A write also starts the path afresh: the text cases below run one after another, yet
        // each file holds only its own line.
        EXPECT_EQ(D_nc_top_write().execute(0, nullptr), 0);
        // Binary mode keeps the line ends as they were written, so the comparison covers them too.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    C_scripted_shell shell;
    C_recording_display display;
};

TEST_F(NcTopFunctionsTest, UndoStepsTheEndPointBackAndDoesNothingOnAnEmptyPath)
{
    D_nc_top_undo undo;
    EXPECT_EQ(undo.execute(0, nullptr), 0);
    EXPECT_TRUE(display.lines.empty());

    buildPath();
    // Two undos take the three pieces down to the starting point, and the end point goes from (10,
    // 5) over (10, 0) back to (0, 0).
    EXPECT_EQ(undo.execute(0, nullptr), 0);
    EXPECT_EQ(undo.execute(0, nullptr), 0);
    EXPECT_EQ(nctopList().count(), 1);
    EXPECT_EQ(nctopList().getEndPoint(), C_point(0, 0));
    EXPECT_FALSE(display.lines.empty()) << "the pieces are erased from the canvas";
}

// The text functions add one comment line each, as typed; a cancelled question adds nothing.
TEST_F(NcTopFunctionsTest, TextRecordsAreWrittenAsCommentLines)
{
    // Each row holds the function, the answers to queue just before it, the defaults its questions
    // offer and the line expected in the file. The row with 8.5 and a cancel lists two defaults
    // and no line: both questions are asked, but half an answer records nothing.
    const struct
    {
        std::function<int()> call;
        std::function<void()> answers;
        Texts defaults;
        std::string line;
    } cases[] = {
        {[] { return D_nc_top_text().execute(0, nullptr); },
         [this] { shell.answer("Kontur aussen"); }, {""}, "-1 Kontur aussen\n"},
        {[] { return D_drilling_data().execute(0, nullptr); },
         [this] {
             shell.answer("0");
             shell.answer("0");
         },
         {"0", "0"}, "-1 Bohrungsdurchmesser 0 Bohrungstiefe 0\n"},
        {[] { return D_drilling_data().execute(0, nullptr); },
         [this] {
             shell.answer("8.5");
             shell.cancel();
         },
         {"0", "0"}, ""},
        {[] { return D_z_depth().execute(0, nullptr); }, [this] { shell.answer("-3"); }, {""},
         "-1 Z-Tiefe -3\n"},
        {[] { return D_nc_top_text().execute(0, nullptr); }, [this] { shell.cancel(); }, {""},
         ""},
    };
    for (const auto &c : cases) {
        // The shell collects defaults over all calls, so they are cleared to compare only those of
        // this case.
        shell.defaults.clear();
        c.answers();
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(shell.defaults, c.defaults) << c.line;
        EXPECT_EQ(writtenFile(), c.line);
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(NcTopFunctionsTest, AnsweringNoKeepsThePathAndItsFile)
{
    buildPath();
    nctopList().setFileName("/irgendwo/teil");
    shell.no();
    EXPECT_EQ(D_nc_top().execute(0, nullptr), 0);
    // After a no the function stops: the file name is not asked, and the path and its name stay as
    // they were.
    EXPECT_EQ(shell.questions, Texts{"m589"});
    EXPECT_EQ(nctopList().count(), 3);
    EXPECT_STREQ(nctopList().getFileName().c_str(), "/irgendwo/teil");
}

// Yes drops the path, and the name asked places the next one in the NC folder; a name that
// would leave the folder is refused and asked again.
TEST_F(NcTopFunctionsTest, AnsweringYesDropsThePathAndAsksTheFileAgain)
{
    buildPath();
    shell.yes();
    // This name and ".." are refused, each with the message m596, and "teil7" is taken. That makes
    // three file questions with the same default.
    shell.answer("../../etc/teil");
    shell.answer("..");
    shell.answer("teil7");
    EXPECT_EQ(D_nc_top().execute(0, nullptr), 0);
    EXPECT_EQ(shell.questions, (Texts{"m589", "m590: ", "m590: ", "m590: "}));
    EXPECT_EQ(shell.defaults, (Texts{"tmpNCtop", "tmpNCtop", "tmpNCtop"}));
    EXPECT_EQ(shell.messages, (Texts{"m596", "m596"}));
    EXPECT_TRUE(nctopList().isEmpty());
    EXPECT_STREQ(nctopList().getFileName().c_str(), expandPath("~nctop/teil7").c_str());
    EXPECT_TRUE(fs::is_directory(expandPath("~nctop").c_str()));
}

TEST_F(NcTopFunctionsTest, AnEmptyPathAsksOnlyTheFileNameAndACancelTakesTheDefault)
{
    shell.cancel();
    EXPECT_EQ(D_nc_top().execute(0, nullptr), 0);
    // With no path to lose, the question m589 is left out.
    EXPECT_EQ(shell.questions, Texts{"m590: "});
    EXPECT_STREQ(nctopList().getFileName().c_str(), expandPath("~nctop/tmpNCtop").c_str());
}

TEST_F(NcTopFunctionsTest, AnNcFolderThatCannotBeMadeAnswers1)
{
    // A plain file takes the folder's name, so the folder cannot be made. The temporary stream
    // closes at the end of the statement, so the file is complete before the function runs.
    std::ofstream(expandPath("~nctop").c_str()) << "a file in the way\n";
    shell.answer("teil");
    EXPECT_EQ(D_nc_top().execute(0, nullptr), 1);
}

TEST_F(NcTopFunctionsTest, TakeTheirNumbersInTheTable)
{
    // A registry of its own starts without the global entries, so the numbers 72 to 77 can be
    // filled only by the call below.
    C_system_function_registry registry;
    registerNcTopFunctions(registry);
    const auto table = registry.build(nullptr);
    for (int number = 72; number <= 77; ++number)
        EXPECT_NE(table[number].function, nullptr) << number;
}

} // namespace
