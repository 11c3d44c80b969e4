/*
 * Runs whole drawing commands the way a user would: a command is started by its number, then
 * clicks, typed keys and queued answers drive it from state to state. The tests read back the
 * prompts and messages, the state, the number of collected points and the lines in the drawing. An
 * answer has to be queued before the click or key that makes the command ask for it. Where a test
 * loops over cases, a new drawing comes before each start, so that the lines read belong to that
 * case alone.
 */
#include "drafting/lines/line_commands.h"

#include "support/command_run.h"
#include "support/recording_view_hooks.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class LineCommandsTest : public CommandRunTest
{
protected:
    // The message numbers these commands use; the tests expect each text as "m" and its number,
    // such as "m292" for coinciding points.
    LineCommandsTest()
        : CommandRunTest({1, 2, 3, 4, 14, 15, 16, 17, 56, 292, 676, 677, 678, 765, 766, 767, 776,
                          777, 883, 932, 951, 952, 953, 954})
    {
    }
    void TearDown() override
    {
        // One test below shows auxiliary elements; switching them off here keeps that setting from
        // reaching the next test.
        settings().setShowAuxiliary(0);
        CommandRunTest::TearDown();
    }
};

TEST_F(LineCommandsTest, ALineTakesTwoPointsAndFollowsThePointerWithARubberLine)
{
    start(2);
    EXPECT_EQ(shell.prompts.back(), "m1");
    click(0, 0);
    EXPECT_EQ(shell.prompts.back(), "m2");
    // Drops what the earlier steps drew, so that the two entries looked for below can only come
    // from the pointer's move.
    display.lines.clear();
    controller->pointerMoved(C_point(4, 3));
    // The rubber line from the first point to the pointer, in echo mode.
    EXPECT_NE(std::find(display.lines.begin(), display.lines.end(), "moveTo 0 0"),
              display.lines.end());
    EXPECT_NE(std::find(display.lines.begin(), display.lines.end(), "lineTo 4 3"),
              display.lines.end());
    click(10, 0);
    // The text gives the line's end before its start: the second click (10, 0), then the first (0,
    // 0).
    EXPECT_EQ(lines(), (Texts{"10 0 0 0"}));
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(pointCount(), 0);
    click(0, 5);
    click(0, 5);
    EXPECT_EQ(shell.messages, Texts{"m292"});
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(LineCommandsTest, ALineChainGoesOnFromTheLastEndAndSkipsARepeatedPoint)
{
    start(3);
    click(0, 0);
    click(10, 0);
    click(10, 10);
    click(10, 10);
    EXPECT_EQ(shell.messages, Texts{"m292"});
    // The refused point leaves the chain open at (10, 10), so the next click draws from there and
    // not from a new start.
    EXPECT_EQ(state(), 1);
    click(0, 10);
    EXPECT_EQ(lines(), (Texts{"10 0 0 0", "10 10 10 0", "0 10 10 10"}));
}

TEST_F(LineCommandsTest, AnArrowChainEndsInAnArrowheadWhenTheLastPointIsGivenAgain)
{
    start(80);
    click(0, 0);
    click(10, 0);
    click(10, 0);
    // The barbs are 3.75 long and lie 0.14 rad to either side of the line, pointing back from the
    // tip (10, 0). That puts their free ends at about (6.28669, 0.523286) and (6.28669,
    // -0.523286); the lower one is added first.
    const double bx = round6(10 - 3.75 * std::cos(0.14)), by = round6(3.75 * std::sin(0.14));
    char upper[80], lower[80];
    std::snprintf(upper, sizeof upper, "%g %g 10 0", bx, by);
    std::snprintf(lower, sizeof lower, "%g %g 10 0", bx, -by);
    EXPECT_EQ(lines(), (Texts{"10 0 0 0", lower, upper}));
    EXPECT_EQ(state(), 0);
    // A new chain; its start given again draws nothing.
    click(20, 20);
    click(20, 20);
    EXPECT_EQ(shell.messages, Texts{"m292"});
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(LineCommandsTest, TheRectangleCommandsChooseTheirSides)
{
    struct Case
    {
        int command;
        const char *firstPrompt;
        Texts sides;
    };
    // From (0, 0) and (10, 5) the corners run (0, 0), (10, 0), (10, 5), (0, 5). Command 4 draws
    // all four sides, 240 the first two and 241 the last two, each written end first.
    const Case cases[] = {
        {4, "m3", {"10 0 0 0", "10 5 10 0", "0 5 10 5", "0 0 0 5"}},
        {240, "m951", {"10 0 0 0", "10 5 10 0"}},
        {241, "m953", {"0 5 10 5", "0 0 0 5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        newDrawing();
        start(c.command);
        EXPECT_EQ(shell.prompts.back(), c.firstPrompt);
        click(0, 0);
        click(10, 5);
        EXPECT_EQ(lines(), c.sides);
        EXPECT_EQ(state(), 0);
    }
}

TEST_F(LineCommandsTest, APolygonAsksItsSideCountOnceARun)
{
    start(1);
    EXPECT_EQ(shell.prompts.back(), "m15");
    shell.answer("2");
    // The count is asked after the centre is clicked. Two sides are refused and the centre is
    // dropped with them, so the command is back in state 0 and needs a new centre.
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m16"});
    EXPECT_EQ(shell.prompts.back(), "m15");
    EXPECT_EQ(state(), 0);
    shell.answer("5");
    click(0, 0);
    EXPECT_EQ(shell.prompts.back(), "m17");
    click(10, 0);
    EXPECT_EQ(lines().size(), 5u);
    EXPECT_EQ(countOfType(8), 1);
    // The next polygon keeps five sides without asking.
    click(50, 0);
    click(60, 0);
    EXPECT_EQ(lines().size(), 10u);
    EXPECT_EQ(shell.unanswered(), 0u);
    // One question for the refused 2 and one for the accepted 5; the second polygon added none.
    EXPECT_EQ(shell.questions.size(), 2u);
}

TEST_F(LineCommandsTest, TheConstructionLineCommandDrawsOneAndShowsItsCursorWhileItRuns)
{
    // Has to exist before the command starts, or the call that switches the cursor on would not be
    // recorded.
    C_recording_view_hooks hooks;
    start(148);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"constructionCursor on"});
    click(0, 0);
    click(10, 10);
    // It is kept as its piece inside the drawing area: here the diagonal from the origin.
    const Texts made = lines(24);
    ASSERT_EQ(made.size(), 1u);
    double x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(made[0].c_str(), "%lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
    EXPECT_DOUBLE_EQ(x1, y1);
    EXPECT_DOUBLE_EQ(x2, y2);
    // Equal coordinates alone would also fit a piece shrunk to a point; this makes sure it has a
    // length.
    EXPECT_NE(x1, x2);
    hooks.calls.clear();
    start(2);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"constructionCursor off"});
}

TEST_F(LineCommandsTest, APickedConstructionLineGivesTheLineBetweenItsNeighbours)
{
    // Construction lines are auxiliary elements: only shown ones can be picked.
    settings().setShowAuxiliary(1);
    start(148);
    // Verticals at x = 0 and x = 10, then the horizontal y = 0, all in one run of the command. The
    // pick at (5, 0) therefore lies between the crossings (0, 0) and (10, 0).
    for (double x : {0.0, 10.0}) {
        click(x, -50);
        click(x, 50);
    }
    click(-50, 0);
    click(50, 0);
    start(149);
    EXPECT_EQ(shell.prompts.back(), "m678");
    click(20, 20, rightButton); // nothing there: refused
    EXPECT_TRUE(lines().empty());
    click(5, 0);
    const Texts made = lines();
    ASSERT_EQ(made.size(), 1u);
    // The direction of the new line is left open, so both orders of its ends pass.
    EXPECT_TRUE(made[0] == "0 0 10 0" || made[0] == "10 0 0 0") << made[0];
}

TEST_F(LineCommandsTest, TheBisectorRunsBetweenTheFeetOfTwoPoints)
{
    database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
    database->add(new CLINE(C_point(0, 0), C_point(0, 10)));
    start(187);
    // The pick is 0.01 off the line, so it has to be found by nearness and not by an exact hit.
    click(5, 0.01, rightButton);
    EXPECT_EQ(shell.prompts.back(), "m766");
    click(0.01, 5, rightButton);
    EXPECT_EQ(shell.prompts.back(), "m776");
    click(2, 1);
    click(4, 5);
    const Texts made = lines();
    ASSERT_EQ(made.size(), 3u);
    // The bisector of the two axes is y = x. The foot of (2, 1) on it is (1.5, 1.5) and that of
    // (4, 5) is (4.5, 4.5); here the start is written first.
    EXPECT_EQ(made[2], "1.5 1.5 4.5 4.5");
    EXPECT_EQ(state(), 0);
}

TEST_F(LineCommandsTest, TypedCoordinatesGiveTheEndPointOfALine)
{
    // The letter settles what the two values mean and where they are measured from. With the last
    // point (10, 10), 'l' with 10 and 180 degrees ends at (0, 10), while 'w' takes the angle
    // first, so 270 and 4 end at (10, 6).
    struct Case
    {
        const char *name;
        short firstLetter;
        const char *firstValue;
        const char *secondValue;
        const char *line;
    };
    // The first point is (10, 10); the zero point is (0, 0).
    const Case cases[] = {
        {"absolute", 'X', "30", "40", "30 40 10 10"},
        {"relative", 'x', "5", "-2", "15 8 10 10"},
        {"polar about the zero point", 'L', "20", "90", "0 20 10 10"},
        {"polar about the last point", 'l', "10", "180", "0 10 10 10"},
        {"angle first", 'w', "270", "4", "10 6 10 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        start(2);
        click(10, 10);
        controller->input(c.firstLetter, C_point(0, 0));
        // The whole value waits in the shell; the key sent next is just its first character, which
        // sets off the question.
        shell.answer(c.firstValue);
        controller->input(c.firstValue[0], C_point(0, 0));
        shell.answer(c.secondValue);
        controller->input(c.secondValue[0], C_point(0, 0));
        EXPECT_EQ(lines(), Texts{c.line});
        EXPECT_EQ(state(), 0);
    }
}

TEST_F(LineCommandsTest, AValueTheFormulaRejectsIsAskedAgainAndDrawsNothing)
{
    start(2);
    click(10, 10);
    controller->input('X', C_point(0, 0));
    // One text is no number at all, the other is a valid formula whose result overflows a double.
    for (const char *rejected : {"abc", "1e300*1e300"}) {
        SCOPED_TRACE(rejected);
        shell.messages.clear();
        shell.answer(rejected);
        controller->input(rejected[0], C_point(0, 0));
        EXPECT_EQ(shell.messages.size(), 1u) << "the evaluator's message";
        EXPECT_EQ(shell.prompts.back(), "X: [ 0.000000 ]:");
    }
    shell.answer("30");
    controller->input('3', C_point(0, 0));
    shell.answer("1/0");
    controller->input('1', C_point(0, 0));
    // Refusing the second value must not lose the first: the 30 is kept, and the 40 typed next
    // completes the point (30, 40).
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(state(), 1);
    shell.answer("40");
    controller->input('4', C_point(0, 0));
    EXPECT_EQ(lines(), Texts{"30 40 10 10"});
}

TEST_F(LineCommandsTest, RestartingOrStartingAgainInAnyStateLeavesNothingHalfMade)
{
    struct Case
    {
        int command;
        int clicks; // the points that bring it to the state
    };
    const Case cases[] = {{2, 1}, {3, 1}, {3, 2}, {80, 1}, {4, 1}, {240, 1}, {241, 1},
                          {148, 1}, {1, 1}, {1, 2}};
    for (const Case &c : cases) {
        for (bool again : {false, true}) {
            SCOPED_TRACE(std::to_string(c.command) + " after " + std::to_string(c.clicks) +
                         (again ? " started again" : " restarted"));
            newDrawing();
            // Two answers, because the side count is asked once in the run that is broken off and
            // once more at the click after it. The check for unanswered questions at the end shows
            // that both were used.
            if (c.command == 1) {
                shell.answer("4");
                shell.answer("4");
            }
            start(c.command);
            const std::string firstPrompt = shell.prompts.back();
            for (int i = 0; i < c.clicks; ++i)
                click(10.0 * i, 3.0 * i + 1);
            // Not always zero: two clicks of command 3 have already made a line, and finished
            // elements have to survive the restart.
            const int before = countOfType(11) + countOfType(24) + countOfType(8);
            if (again)
                start(c.command);
            else
                controller->restartAutomaton();
            EXPECT_EQ(state(), 0);
            EXPECT_EQ(pointCount(), 0);
            EXPECT_EQ(shell.prompts.back(), firstPrompt);
            EXPECT_EQ(countOfType(11) + countOfType(24) + countOfType(8), before);
            // The next run starts from nothing: one point is not yet a line.
            click(100, 100);
            // A point left over from the broken-off run would join with this click and add an
            // element.
            EXPECT_EQ(countOfType(11) + countOfType(24) + countOfType(8), before);
            EXPECT_EQ(shell.unanswered(), 0u);
        }
    }
}

} // namespace
