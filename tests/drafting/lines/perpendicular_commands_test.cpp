#include "drafting/lines/line_commands.h"

#include "support/command_run.h"
#include "elements/arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

struct Click
{
    double x, y;
    short code = leftButton;
};

// A run of a command over a fresh drawing holding the element and, when given, a second line:
// the lines it draws beside them and the messages it shows.
struct Case
{
    const char *name;
    C_geometric *element;
    std::vector<Click> clicks;
    Texts made;
    Texts messages;
    CLINE *other = nullptr;
};

class PerpendicularCommandsTest : public ExactClickRunTest
{
protected:
    PerpendicularCommandsTest() : ExactClickRunTest({56, 159, 160, 163, 164, 165, 292, 806}) {}

    // Each case ends with the command back at its first prompt.
    void expectRuns(int command, const char *firstPrompt, const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(run(command, c), c.made);
            EXPECT_EQ(shell.messages, c.messages);
            EXPECT_EQ(shell.prompts.back(), firstPrompt);
            EXPECT_EQ(state(), 0);
        }
    }
    Texts run(int command, const Case &c)
    {
        closeDrawing();
        newDrawing();
        shell.prompts.clear();
        shell.messages.clear();
        database->add(c.element);
        if (c.other)
            database->add(c.other);
        start(command);
        for (const Click &at : c.clicks)
            click(at.x, at.y, at.code);
        Texts made = lines();
        made.erase(made.begin(), made.begin() + (c.element->type() == CLINE::typeCode) +
                                     (c.other != nullptr));
        return made;
    }
};

TEST_F(PerpendicularCommandsTest, APerpendicularRunsFromItsFootOnThePickedElementToThePoint)
{
    expectRuns(
        48, "m159",
        {
            {"line", new CLINE(C_point(0, 0), C_point(10, 0)), {{5, 0}, {3, 4}}, {"3 0 3 4"}, {}},
            {"beyond the line's end", new CLINE(C_point(0, 0), C_point(10, 0)),
             {{5, 0}, {14, -2}}, {"14 0 14 -2"}, {}},
            {"arc", new CARC(C_arc_geometry({0, 0}, 5, 0, pi)), {{0, 5}, {6, 8}}, {"3 4 6 8"}, {}},
            {"circle", new CARC(C_point(0, 0), 5), {{5, 0}, {-6, -8}}, {"-3 -4 -6 -8"}, {}},
            {"point on the element", new CLINE(C_point(0, 0), C_point(10, 0)), {{5, 0}, {4, 0}},
             {}, {"m292"}},
            // the right click takes the point on the line above nearest to it, and the
            // perpendicular ends where it meets that line
            {"limited by a second line", new CLINE(C_point(0, 0), C_point(10, 0)),
             {{5, 0}, {4, 3.5, rightButton}}, {"4 0 4 3"}, {},
             new CLINE(C_point(0, 3), C_point(10, 3))},
        });
}

// The picked line runs from (0, 0) to (10, 0), the arc from (5, 0) to (0, 5): their bisectors
// are x = 5 and y = x.
TEST_F(PerpendicularCommandsTest, TheBisectorLineRunsBetweenTheFeetOfTwoPoints)
{
    expectRuns(
        49, "m163",
        {
            {"line", new CLINE(C_point(0, 0), C_point(10, 0)), {{2, 0}, {7, 3}, {1, -4}},
             {"5 3 5 -4"}, {}},
            {"arc", new CARC(C_arc_geometry({0, 0}, 5, 0, pi / 2)), {{5, 0.5}, {4, 2}, {-2, 0}},
             {"3 3 -1 -1"}, {}},
            // the right click ends the line on the slanted line where the bisector crosses it,
            // not at the foot of the point taken on it
            {"second end on a crossed line", new CLINE(C_point(0, 0), C_point(10, 0)),
             {{2, 0}, {5, 0}, {8, 7.2, rightButton}}, {"5 0 5 6"}, {},
             new CLINE(C_point(0, 4), C_point(10, 8))},
            {"arc of no span", new CARC(C_arc_geometry({0, 0}, 5, 0, 0)), {{5, 0}}, {}, {"m806"}},
            {"second end on the first", new CLINE(C_point(0, 0), C_point(10, 0)),
             {{2, 0}, {7, 3}, {3, 3}}, {}, {"m292"}},
        });
}

TEST_F(PerpendicularCommandsTest, TheBisectorAsksForBothEndsInTurn)
{
    database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
    start(49);
    const std::pair<Click, const char *> steps[] = {
        {{2, 0}, "m164"}, {{7, 3}, "m165"}, {{1, -4}, "m163"}};
    for (const auto &[at, prompt] : steps) {
        click(at.x, at.y);
        EXPECT_EQ(shell.prompts.back(), prompt);
    }
}

// From the midpoint, the first end, the way to the bisector's foot of the cursor runs along the
// bisector all the same.
TEST_F(PerpendicularCommandsTest, TheBisectorFromItsMidpointFollowsTheCursor)
{
    database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
    start(49);
    click(2, 0);
    click(5, 0);
    display.lines.clear();
    controller->getRunning()->feedback(C_point(8, 3), feedbackDraw);
    const Texts drawn(display.lines.begin(), display.lines.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "lineTo 5 3"), drawn.end())
        << testing::PrintToString(drawn);
}

// A full circle has no end points to bisect: the pick is not taken.
TEST_F(PerpendicularCommandsTest, TheBisectorDoesNotTakeAFullCircle)
{
    database->add(new CARC(C_point(0, 0), 5));
    start(49);
    click(5, 0);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(shell.prompts.back(), "m163");
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
