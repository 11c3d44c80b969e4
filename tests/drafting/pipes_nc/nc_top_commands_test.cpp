#include "drafting/pipes_nc/nc_top_commands.h"

#include "support/command_run.h"
#include "devices/nctop_list.h"
#include "elements/arc.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Every message shows as "m<number>".
class NcTopCommandsTest : public CommandRunTest
{
protected:
    NcTopCommandsTest() : CommandRunTest({571, 572, 573, 574, 589, 590, 594, 595}) {}

    // Command 128 with the file name answered: the path starts at the point.
    void startPathAt(double x, double y, const char *name = "teil")
    {
        shell.answer(name);
        start(128);
        click(x, y);
    }
    std::string writtenFile()
    {
        const std::string path = nctopList().getFileName().c_str();
        EXPECT_EQ(controller->call(74, 0, ""), 0);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// A path from (0, 0): the line to (20, 0), the full circle round (30, 0) picked at its top, so
// that it runs clockwise over the top in two halves of 3.1415, and a move to (0, 30).
TEST_F(NcTopCommandsTest, APathOfLinesCirclesAndMovesIsWrittenRelativeToItsStart)
{
    auto *line = new CLINE(C_point(0, 0), C_point(20, 0));
    line->setColor(5);
    database->add(line);
    database->add(new CARC(C_point(30, 0), 10.0));

    startPathAt(0, 0);
    EXPECT_EQ(shell.questions, Texts{"m590: "}) << "no question 589 on an empty path";
    EXPECT_FALSE(display.lines.empty()) << "the start is shown";
    start(127);
    click(10, 0);
    click(30, 10);
    EXPECT_EQ(nctopList().count(), 4);
    start(129);
    click(0, 30);
    EXPECT_EQ(nctopList().getEndPoint(), C_point(0, 30));

    EXPECT_EQ(writtenFile(),
              "1 0.0000 0.0000 0.0000 20.0000 0.0000 0.0000\n"
              "2 30.0000 0.0000 0.0000 20.0000 0.0000 0.0000 40.0000 0.0009 0.0000\n"
              "2 30.0000 0.0000 0.0000 40.0000 0.0009 0.0000 20.0000 -0.0019 0.0000\n"
              "0 20.0000 -0.0019 0.0000 0.0000 30.0000 0.0000\n");
    EXPECT_TRUE(std::filesystem::exists(expandPath("~nctop/teil").c_str()));
    EXPECT_TRUE(shell.messages.empty());
}

// The first half of a full circle passes the side of the click: over the top clockwise (2),
// under the bottom counter-clockwise (3).
TEST_F(NcTopCommandsTest, AFullCircleRunsFirstThroughTheClickedSide)
{
    database->add(new CARC(C_point(30, 0), 10.0));
    for (const auto &[clickY, code] : {std::pair{10.0, '2'}, std::pair{-10.0, '3'}}) {
        startPathAt(20, 0);
        start(127);
        click(30, clickY);
        ASSERT_EQ(nctopList().count(), 3);
        const std::string file = writtenFile();
        EXPECT_EQ(file[0], code) << file;
        EXPECT_NE(file.find(clickY > 0 ? " 0.0009 0.0000\n" : " -0.0009 0.0000\n"),
                  std::string::npos)
            << file;
    }
}

// Refused or not, a step leaves the line-width switch as it found it.
TEST_F(NcTopCommandsTest, AnElementAwayFromTheEndIsRefusedWith574AndTheCommandWaits)
{
    database->add(new CLINE(C_point(50, 50), C_point(60, 50)));
    for (bool widths : {false, true}) {
        if (widths)
            settings().setShowLineWidths();
        shell.messages.clear();
        startPathAt(0, 0);
        start(127);
        click(55, 50);
        click(500, 500);
        EXPECT_EQ(shell.messages, Texts{"m574"});
        EXPECT_EQ(nctopList().count(), 1);
        EXPECT_EQ(nctopList().getEndPoint(), C_point(0, 0));
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(settings().getShowLineWidths() != 0, widths);
        nctopList().write(nullptr);
    }
}

// Without an NC folder the command does not start, and the one running stays.
TEST_F(NcTopCommandsTest, StartRefusedWhenTheNcFolderCannotBeMade)
{
    std::ofstream(expandPath("~nctop").c_str()) << "a file in the way\n";
    start(129);
    shell.answer("teil");
    controller->call(20, 128, "");
    EXPECT_EQ(shell.messages, Texts{"m595"});
    click(5, 5);
    EXPECT_EQ(nctopList().getEndPoint(), C_point(5, 5)) << "129 still runs";
    EXPECT_EQ(shell.messages, Texts{"m595"});
}

} // namespace
