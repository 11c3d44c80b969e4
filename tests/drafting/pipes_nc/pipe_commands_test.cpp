#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

class PipeCommandsTest : public ExactClickRunTest
{
protected:
    PipeCommandsTest() : ExactClickRunTest({56, 211, 292, 627, 628, 629, 642, 643, 644}) {}

    void startWithWidth(int command, const char *width)
    {
        shell.answer(width);
        start(command);
    }
};

TEST_F(PipeCommandsTest, EveryStartAsksTheNominalWidthWithTheLastOneOffered)
{
    settings().setPipeNominalWidth(4.0);
    startWithWidth(132, "6");
    EXPECT_EQ(settings().getPipeNominalWidth(), 6.0);
    startWithWidth(132, "0");
    EXPECT_EQ(settings().getPipeNominalWidth(), 6.0);
    startWithWidth(136, "-2");

    EXPECT_EQ(settings().getPipeNominalWidth(), 6.0);
    EXPECT_EQ(shell.questions, Texts(3, "m629:"));
    EXPECT_EQ(shell.defaults, (Texts{"4.00", "6.00", "6.00"}));
    EXPECT_EQ(shell.messages, Texts(2, "m211"));
    EXPECT_EQ(state(), 0);
}

// The bend goes straight to its end point when its start lies on a line or an arc; else a
// second point gives the incoming direction first.
TEST_F(PipeCommandsTest, BendStartedOnALineOrArcSkipsTheDirectionPoint)
{
    struct Case
    {
        const char *name;
        short code;
        int stateAfterStart;
    };
    const Case cases[] = {
        {"on an arc", middleButton, 2},
        {"free point", leftButton, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        database->add(new CARC(C_arc_geometry({0, 0}, 50, 0, pi / 2)));
        startWithWidth(133, "2");
        click(50, 0.5, c.code);
        EXPECT_EQ(state(), c.stateAfterStart);
        if (c.stateAfterStart == 1)
            click(50, 10);
        click(0, 80);
        EXPECT_EQ(state(), 0);
        EXPECT_GT(elementsOf<CARC>().size(), 1u) << "no bend drawn";
    }
}

// Points 0, 0 / 100, 0 / 100, 100 draw the first piece; the last point given again ends the
// chain; the next point starts a new one.
TEST_F(PipeCommandsTest, ChainEndsWhenAPointIsGivenTwice)
{
    for (int command : {135, 136}) {
        SCOPED_TRACE(command);
        newDrawing();
        startWithWidth(command, "2");
        click(0, 0);
        click(100, 0);
        EXPECT_EQ(state(), 2);
        click(100, 100);
        EXPECT_EQ(state(), 2);
        EXPECT_FALSE(elementBoxes().empty());
        click(100, 100);
        EXPECT_EQ(state(), 0);
        click(200, 0);
        EXPECT_EQ(state(), 1);
    }
}

// The run continues the line its start was snapped to, also when its end is taken on another
// line with the right button.
TEST_F(PipeCommandsTest, RunContinuesTheLineOfItsStart)
{
    database->add(new CLINE(C_point(0, 0), C_point(100, 0)));
    database->add(new CLINE(C_point(200, -50), C_point(200, 60)));
    startWithWidth(132, "2");
    click(99.5, 0, middleButton);
    click(200, 10, rightButton);
    EXPECT_EQ(state(), 0);
    const Texts drawn = lines();
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "100 1 200 1"), drawn.end())
        << ::testing::PrintToString(drawn);
}

TEST_F(PipeCommandsTest, RunBetweenEqualPointsIsRefused)
{
    startWithWidth(132, "2");
    click(10, 10);
    click(10, 10);
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(elementBoxes().empty());
    EXPECT_EQ(shell.messages, Texts{"m292"});
}

} // namespace
