#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

class OffsetCommandsTest : public ExactClickRunTest
{
protected:
    OffsetCommandsTest() : ExactClickRunTest({211, 287, 288, 289, 1027}) {}

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        keptDistance = settings().getOffsetDistanceValue();
    }
    void TearDown() override
    {
        settings().setOffsetDistance(keptDistance);
        ExactClickRunTest::TearDown();
    }

    void startWithDistance(const char *distance)
    {
        shell.answer(distance);
        start(70);
    }
    void addLine() { database->add(new CLINE(C_point(0, 0), C_point(100, 0))); }
    // The boxes of the elements made after the first one.
    Texts madeBoxes()
    {
        Texts boxes = elementBoxes();
        boxes.erase(boxes.begin());
        return boxes;
    }

private:
    double keptDistance = 0.0;
};

// Each pick makes one copy at the distance, on the side of the cursor; an arc or ellipse offset
// inwards by its radius or a semi-axis or more has no copy, which one message says.
TEST_F(OffsetCommandsTest, CopiesThePickedElementAtTheDistanceOnTheCursorsSide)
{
    struct Case
    {
        const char *name;
        std::function<C_geometric *()> make;
        C_point cursor;
        Texts made;
        Texts messages;
    };
    const Case cases[] = {
        {"line, above", [] { return new CLINE(C_point(0, 0), C_point(100, 0)); }, {50, 3},
         {"11 0 5 100 5"}, {}},
        {"line, below", [] { return new CLINE(C_point(0, 0), C_point(100, 0)); }, {50, -3},
         {"11 0 -5 100 -5"}, {}},
        {"circle, outside", [] { return new CARC(C_point(0, 0), 50); }, {0, 53},
         {"12 -55 -55 55 55"}, {}},
        {"circle, inside", [] { return new CARC(C_point(0, 0), 50); }, {0, 47},
         {"12 -45 -45 45 45"}, {}},
        {"quarter arc, inside",
         [] { return new CARC(C_arc_geometry(C_point(0, 0), 50, 0, pi / 2)); }, {35, 35},
         {"12 0 0 45 45"}, {}},
        {"small arc, inside",
         [] { return new CARC(C_arc_geometry(C_point(0, 0), 3, 0, pi / 2)); }, {1, 1}, {},
         {"m289"}},
        {"ellipse, outside",
         [] { return new CELLIPSE(C_point(0, 0), C_point(1, 0), 40, 20); }, {0, 23},
         {"13 -45 -25 45 25"}, {}},
        {"flat ellipse, inside",
         [] { return new CELLIPSE(C_point(0, 0), C_point(1, 0), 40, 3); }, {0, 1}, {}, {"m289"}},
        {"small circle with axes, inside", [] { return new C_axis_circle(C_point(0, 0), 3); },
         {1, 1}, {}, {"m289"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        database->add(c.make());
        startWithDistance("5");
        click(c.cursor.x, c.cursor.y);
        EXPECT_EQ(madeBoxes(), c.made);
        EXPECT_EQ(shell.messages, c.messages);
        EXPECT_EQ(state(), 0);
        shell.messages.clear();
    }
}

// A distance not above 0 keeps the one before; every further pick makes one more copy.
TEST_F(OffsetCommandsTest, ADistanceOfZeroKeepsThePreviousOne)
{
    addLine();
    startWithDistance("7");
    startWithDistance("0");
    EXPECT_EQ(shell.messages, Texts{"m211"});
    EXPECT_EQ(settings().getOffsetDistanceValue(), 7.0);
    click(50, 1);
    click(50, -1);
    EXPECT_EQ(lines(), (Texts{"0 0 100 0", "0 7 100 7", "0 -7 100 -7"}));
}

// A cursor on the element chooses no side: no copy.
TEST_F(OffsetCommandsTest, ACursorOnTheElementMakesNoCopy)
{
    addLine();
    startWithDistance("5");
    click(50, 0);
    EXPECT_EQ(lines(), Texts{"0 0 100 0"});
    EXPECT_EQ(shell.messages, Texts{"m289"});
}

// The picked element stays picked: every point makes one more copy through it, and the offset
// distance setting is left as it was. A point on the element makes none and the pick starts again.
TEST_F(OffsetCommandsTest, CopiesThroughEveryPointUntilOneMakesNone)
{
    addLine();
    settings().setOffsetDistance(5);
    start(262);
    click(50, 2);
    EXPECT_EQ(state(), 1);
    for (const double y : {10.0, 20.0, -4.0})
        click(30, y);
    EXPECT_EQ(lines(), (Texts{"0 0 100 0", "0 10 100 10", "0 20 100 20", "0 -4 100 -4"}));
    EXPECT_EQ(settings().getOffsetDistanceValue(), 5.0);
    EXPECT_EQ(state(), 1);
    click(30, 0);
    EXPECT_EQ(shell.messages, Texts{"m289"});
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(lines().size(), 4u);
}

} // namespace
