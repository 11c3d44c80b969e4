#include "commands/circle_commands.h"

#include "command_run.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "settings/axonometry.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double degreesPerRadian = 180 / std::numbers::pi;

class CircleCommandsTest : public CommandRunTest
{
protected:
    CircleCommandsTest()
        : CommandRunTest({5, 7, 8, 19, 49, 153, 170, 211, 292, 397, 398, 399, 417, 418, 501, 808,
                          1106, 1107, 1302, 1303, 1312, 1313, 1314, 1315})
    {
    }

    // The arcs of the drawing (or the circles with axes), oldest first: "x y r<radius>" for a
    // full circle, with " a<start> s<span>" in degrees for an arc; numbers rounded to 1e-6.
    Texts arcs(int type = CARC::typeCode)
    {
        return describeElements(type, [](C_geometric *element) {
            const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
            char text[160];
            const int n = std::snprintf(text, sizeof text, "%g %g r%g", round6(g.cp.x),
                                        round6(g.cp.y), round6(g.rad));
            if (!isFullSpan(g.span))
                std::snprintf(text + n, sizeof text - n, " a%g s%g",
                              round6(g.start * degreesPerRadian),
                              round6(g.span * degreesPerRadian));
            return std::string(text);
        });
    }

    // The points the rubber band was stroked through since the display was last cleared: their
    // least and greatest distance from the centre.
    std::pair<double, double> rubberBandRadii(const C_point &centre)
    {
        double least = 1e300, greatest = 0;
        for (const std::string &line : display.lines) {
            std::istringstream in(line);
            std::string op;
            C_point p;
            if (!(in >> op >> p.x >> p.y) || (op != "lineTo" && op != "moveTo"))
                continue;
            least = std::min(least, p.distance(centre));
            greatest = std::max(greatest, p.distance(centre));
        }
        return {least, greatest};
    }

    void clicks(const std::vector<C_point> &points)
    {
        for (const C_point &p : points)
            click(p.x, p.y);
    }
};

TEST_F(CircleCommandsTest, TheCircleTakesAPointOrATypedRadiusOrDiameterAsTheSwitchSays)
{
    struct Case
    {
        const char *name;
        bool radiusSwitch;
        short key; // 0: the point (3, 4) is clicked instead
        const char *typed;
        const char *prompt;
        const char *circle;
    };
    const Case cases[] = {
        {"a clicked point", true, 0, "", "m1107", "0 0 r5"},
        {"a typed radius", true, '7', "7.5", "m1107", "0 0 r7.5"},
        {"a typed diameter", false, '1', "10", "m1106", "0 0 r5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        settings().setRadiusForCircles(c.radiusSwitch);
        start(5);
        EXPECT_EQ(shell.prompts.back(), "m5");
        click(0, 0);
        EXPECT_EQ(state(), c.radiusSwitch ? 1 : 2);
        EXPECT_EQ(shell.prompts.back(), c.prompt);
        // The rubber circle follows the pointer and says what a typed value means.
        display.lines.clear();
        controller->pointerMoved(C_point(6, 8));
        const auto [least, greatest] = rubberBandRadii(C_point(0, 0));
        EXPECT_NEAR(least, 10, 0.05);
        EXPECT_NEAR(greatest, 10, 0.05);
        EXPECT_EQ(shell.prompts.back(), c.prompt);
        if (c.key) {
            shell.answer(c.typed);
            key(c.key);
            EXPECT_EQ(shell.questions.back(), c.prompt);
        } else {
            click(3, 4);
        }
        EXPECT_EQ(arcs(), Texts{c.circle});
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

TEST_F(CircleCommandsTest, TheCirclePromptFollowsTheRadiusSwitchAtTheNextPointerMotion)
{
    settings().setRadiusForCircles(1);
    start(5);
    click(0, 0);
    settings().setRadiusForCircles(0);
    controller->pointerMoved(C_point(1, 1));
    EXPECT_EQ(shell.prompts.back(), "m1106");
}

TEST_F(CircleCommandsTest, CirclesAndArcsThroughThreePoints)
{
    struct Case
    {
        const char *name;
        int command;
        std::vector<C_point> points;
        const char *made;
    };
    // Points of the circle of radius 10 about the origin, by their direction in degrees.
    const auto on = [](double degrees) {
        const double a = degrees / degreesPerRadian;
        return C_point(10 * std::cos(a), 10 * std::sin(a));
    };
    const Case cases[] = {
        {"circle", 6, {{0, 0}, {10, 0}, {5, 5}}, "5 0 r5"},
        {"circle, second point given twice", 6, {{0, 0}, {10, 0}, {10, 0}}, "5 0 r5"},
        {"circle, first point given twice", 6, {{0, 0}, {0, 0}, {10, 0}}, "5 0 r5"},
        {"arc counter-clockwise", 8, {on(30), on(120), on(210)}, "0 0 r10 a30 s180"},
        {"arc clockwise", 8, {on(120), on(75), on(30)}, "0 0 r10 a120 s-90"},
        {"arc the long way round", 8, {on(30), on(300), on(120)}, "0 0 r10 a120 s270"},
        {"arc, end on the middle point: a half circle", 8, {{0, 0}, {10, 0}, {10, 0}},
         "5 0 r5 a180 s-180"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        start(c.command);
        clicks(c.points);
        EXPECT_EQ(arcs(), Texts{c.made});
        EXPECT_TRUE(shell.messages.empty());
        EXPECT_EQ(state(), 0);
    }
}

TEST_F(CircleCommandsTest, TheArcAboutACentreEndsInTheDirectionOfTheThirdPointOrAfterATypedLength)
{
    struct Case
    {
        const char *name;
        C_point end;          // the third point, unless a length is typed
        const char *typed;    // the arc length after the key 'b'
        const char *made;
    };
    const Case cases[] = {
        {"a quarter", {0, 3}, nullptr, "0 0 r10 a0 s90"},
        {"three quarters", {0, -3}, nullptr, "0 0 r10 a0 s270"},
        {"a typed length", {}, "15.7079632679", "0 0 r10 a0 s90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        start(7);
        EXPECT_EQ(shell.prompts.back(), "m418");
        click(0, 0);
        EXPECT_EQ(shell.prompts.back(), "m7");
        click(10, 0);
        EXPECT_EQ(shell.prompts.back(), "m1302");
        if (c.typed) {
            shell.answer(c.typed);
            key('b');
            EXPECT_EQ(shell.questions.back(), "m1303:");
        } else {
            click(c.end.x, c.end.y);
        }
        EXPECT_EQ(arcs(), Texts{c.made});
        EXPECT_EQ(state(), 0);
    }
}

// Points that make no circle or arc draw nothing; the message says why and the command starts
// over.
TEST_F(CircleCommandsTest, PointsThatMakeNoCircleAreRefusedWithTheirMessage)
{
    struct Case
    {
        const char *name;
        int command;
        std::vector<C_point> points;
        const char *typed; // a typed arc length after the points, if any
        const char *message;
    };
    const Case cases[] = {
        {"circle point on the centre", 5, {{1, 1}, {1, 1}}, nullptr, "m292"},
        {"three points on a line", 6, {{0, 0}, {5, 0}, {10, 0}}, nullptr, "m153"},
        {"three equal points", 6, {{1, 1}, {1, 1}, {1, 1}}, nullptr, "m292"},
        {"arc end on its start", 7, {{0, 0}, {5, 0}, {5, 0}}, nullptr, "m292"},
        {"arc start on its centre", 7, {{0, 0}, {0, 0}, {5, 0}}, nullptr, "m292"},
        {"typed arc length 0", 7, {{0, 0}, {5, 0}}, "0", "m292"},
        {"arc through three points on a line", 8, {{0, 0}, {5, 5}, {10, 10}}, nullptr, "m153"},
        {"arc end on its start", 8, {{0, 0}, {5, 0}, {0, 0}}, nullptr, "m153"},
        {"slot centres on each other", 308, {{0, 0}, {0, 5}, {0, 0}}, nullptr, "m292"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        start(c.command);
        clicks(c.points);
        if (c.typed) {
            shell.answer(c.typed);
            key('b');
        }
        EXPECT_EQ(shell.messages, Texts{c.message});
        EXPECT_EQ(countOfType(CARC::typeCode) + countOfType(CLINE::typeCode), 0);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// In the last state of the three-point commands the keys r and d still place a point at the
// asked radius or diameter, which no circle through three points can use.
// A point on the centre gives a circle with axes of radius 0; three points on a line none.
TEST_F(CircleCommandsTest, TheCircleWithAxesByCentreOrThroughThreePoints)
{
    struct Case
    {
        int command;
        std::vector<C_point> points;
        const char *circle;
        Texts messages;
    };
    const Case cases[] = {
        {50, {{0, 0}, {3, 4}}, "0 0 r5", {}},
        {50, {{2, 2}, {2, 2}}, "2 2 r0", {}},
        {51, {{0, 0}, {10, 0}, {5, 5}}, "5 0 r5", {}},
        {51, {{0, 0}, {5, 0}, {10, 0}}, nullptr, {"m153"}},
    };
    settings().setRadiusForCircles(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + (c.circle ? c.circle : "none"));
        newDrawing();
        shell.messages.clear();
        start(c.command);
        clicks(c.points);
        EXPECT_EQ(arcs(C_axis_circle::typeCode), c.circle ? Texts{c.circle} : Texts{});
        EXPECT_EQ(countOfType(CARC::typeCode), 0);
        EXPECT_EQ(shell.messages, c.messages);
        EXPECT_EQ(state(), 0);
    }
}

TEST_F(CircleCommandsTest, ARadiusOrDiameterKeyInTheThirdStateStartsOver)
{
    for (int command : {6, 8, 51}) {
        for (short typedKey : {'r', 'd'}) {
            SCOPED_TRACE(std::to_string(command) + " " + char(typedKey));
            newDrawing();
            shell.messages.clear();
            start(command);
            clicks({{0, 0}, {10, 0}});
            shell.answer("3");
            key(typedKey);
            EXPECT_EQ(shell.messages, Texts{"m808"});
            EXPECT_EQ(countOfType(CARC::typeCode) + countOfType(C_axis_circle::typeCode), 0);
            EXPECT_EQ(state(), 0);
        }
    }
}

TEST_F(CircleCommandsTest, TheCircleThroughTwoPointsAsksARadiusOfAtLeastHalfTheirDistance)
{
    start(73);
    EXPECT_EQ(shell.prompts.back(), "m397");
    click(0, 0);
    EXPECT_EQ(shell.prompts.back(), "m398");
    shell.answer("4");
    shell.answer("13");
    click(10, 0);
    ASSERT_EQ(shell.questions.size(), 2u);
    EXPECT_EQ(shell.questions[0], "m399:");
    EXPECT_DOUBLE_EQ(std::stod(shell.defaults[0]), 5.0);
    EXPECT_EQ(shell.messages, Texts{"m211"});
    // The centre lies on the left of the way from the first point to the second.
    EXPECT_EQ(arcs(), Texts{"5 12 r13"});
    EXPECT_EQ(state(), 0);
}

// With a line picked for the second point, the circle goes through the foot of the first
// centre, (5, 12), on the line instead.
TEST_F(CircleCommandsTest, TheCircleThroughTwoPointsMovesItsSecondPointToTheFootOnAPickedLine)
{
    database->add(new CLINE(C_point(10, -50), C_point(10, 50)));
    start(73);
    click(0, 0);
    shell.answer("13");
    click(10, 0, rightButton);
    const Texts made = arcs();
    ASSERT_EQ(made.size(), 1u);
    C_point centre;
    double r = 0;
    ASSERT_EQ(std::sscanf(made[0].c_str(), "%lf %lf r%lf", &centre.x, &centre.y, &r), 3);
    EXPECT_DOUBLE_EQ(r, 13);
    EXPECT_NEAR(centre.distance(C_point(0, 0)), 13, 1e-5);
    EXPECT_NEAR(centre.distance(C_point(10, 12)), 13, 1e-5);
    // On the left of the way from the first point to the foot.
    EXPECT_GT(C_point(10, 12).cross(centre), 0);
}

TEST_F(CircleCommandsTest, ASlotOfAClickedRadiusOrATypedDiameter)
{
    struct Case
    {
        const char *name;
        bool radiusSwitch;
        const char *typedDiameter; // else the radius point (0, 5) is clicked
        const char *secondPrompt;
    };
    const Case cases[] = {
        {"clicked radius", true, nullptr, "m1314"},
        {"typed diameter", false, "10", "m1313"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        settings().setRadiusForCircles(c.radiusSwitch);
        start(308);
        EXPECT_EQ(shell.prompts.back(), "m1312");
        click(0, 0);
        EXPECT_EQ(shell.prompts.back(), c.secondPrompt);
        if (c.typedDiameter) {
            shell.answer(c.typedDiameter);
            key(c.typedDiameter[0]);
        } else {
            click(0, 5);
        }
        EXPECT_EQ(shell.prompts.back(), "m1315");
        click(20, 0);
        // Half circles away from each other; the lines join the left ends and the right ends.
        EXPECT_EQ(arcs(), (Texts{"0 0 r5 a90 s180", "20 0 r5 a270 s180"}));
        EXPECT_EQ(lines(), (Texts{"0 5 20 5", "0 -5 20 -5"}));
        EXPECT_EQ(state(), 0);
    }
}

// Circles and arcs of the axonometric drawing are drawn by commands of their own; the ordinary
// ones say they are not available there and leave the running command alone.
TEST_F(CircleCommandsTest, TheOrdinaryCircleAndArcCommandsRefuseTheAxonometricMode)
{
    start(2);
    axonometry().setMode(1);
    for (int command : {5, 6, 7, 8}) {
        SCOPED_TRACE(command);
        shell.messages.clear();
        start(command);
        EXPECT_EQ(shell.messages, Texts{"m49"});
    }
    start(73);
    EXPECT_EQ(shell.prompts.back(), "m397");
}

} // namespace
