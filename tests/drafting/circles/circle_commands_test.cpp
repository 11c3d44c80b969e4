#include "drafting/circles/circle_commands.h"

#include "drafting/circles/circle_steps.h"
#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/angles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class CircleCommandsTest : public CommandRunTest
{
protected:
    CircleCommandsTest()
        : CommandRunTest({5, 7, 8, 19, 49, 153, 170, 211, 292, 397, 398, 399, 417, 418, 501, 808,
                          1106, 1107, 1302, 1303, 1312, 1313, 1314, 1315, 79, 80, 108, 432,
                          433})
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
                              round6(g.start / degree),
                              round6(g.span / degree));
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
        const double a = degrees * degree;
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

// Command 27 changes the touching-circle radius that the whole run keeps; each test gives it back.
class TouchingCircleTest : public CircleCommandsTest
{
protected:
    void TearDown() override
    {
        touchingCircleRadius = savedRadius;
        CircleCommandsTest::TearDown();
    }

    // Starts command 27, picks the two elements at the points and answers the radius question.
    void touch(const C_point &first, const C_point &second, const char *radius)
    {
        start(27);
        EXPECT_EQ(shell.prompts.back(), "m432");
        click(first.x, first.y);
        EXPECT_EQ(shell.prompts.back(), "m433");
        shell.answer(radius);
        click(second.x, second.y);
    }

    double savedRadius = touchingCircleRadius;
};

// The circle touches both picked elements from outside; of the two such circles the one nearer
// the second pick is drawn. An arc counts as its whole circle, and the radius is typed in user
// units.
TEST_F(TouchingCircleTest, TheTouchingCircleLiesOnTheSideOfTheSecondPick)
{
    struct Case
    {
        const char *name;
        C_geometric *first, *second;
        C_point firstPick, secondPick;
        double scale, unitFactor;
        const char *radius;
        const char *made;
    };
    const Case cases[] = {
        {"side by side, picked above", new CARC(C_point(0, 0), 5), new CARC(C_point(16, 0), 5),
         {-5, 0}, {16, 5}, 1, 1, "5", "8 6 r5"},
        {"side by side, picked below", new CARC(C_point(0, 0), 5), new CARC(C_point(16, 0), 5),
         {-5, 0}, {16, -5}, 1, 1, "5", "8 -6 r5"},
        {"overlapping, in the notch below", new CARC(C_point(0, 0), 7),
         new CARC(C_point(6, 0), 5), {-7, 0}, {6, -5}, 1, 1, "3", "6 -8 r3"},
        {"a half arc turned away and a circle with centre lines",
         new CARC(C_point(0, 0), C_point(0, 5), C_point(0, -5)),
         new C_axis_circle(C_point(16, 0), 5), {-5, 0}, {16, 5}, 1, 1, "5", "8 6 r5"},
        {"drawing scale 2", new CARC(C_point(0, 0), 5), new CARC(C_point(16, 0), 5), {-5, 0},
         {16, 5}, 2, 1, "10", "8 6 r5"},
        {"unit factor 2", new CARC(C_point(0, 0), 5), new CARC(C_point(16, 0), 5), {-5, 0},
         {16, 5}, 1, 2, "10", "8 6 r5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        settings().setScale(c.scale);
        settings().setUnitFactor(c.unitFactor);
        database->add(c.first);
        database->add(c.second);
        const size_t before = arcs().size();
        touch(c.firstPick, c.secondPick, c.radius);
        const Texts made = arcs();
        ASSERT_EQ(made.size(), before + 1);
        EXPECT_EQ(made.back(), c.made);
        EXPECT_EQ(shell.questions.back(), "m80:");
        EXPECT_EQ(touchingCircleRadius, std::stod(c.radius));
        EXPECT_TRUE(shell.messages.empty());
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// Grown by the radius, the two circles must cross in two points; else nothing is drawn.
TEST_F(TouchingCircleTest, CirclesThatNoCircleOfTheRadiusTouchesAreRefusedWith108)
{
    struct Case
    {
        const char *name;
        C_point centre1;
        double radius1;
        C_point centre2;
        double radius2;
        C_point firstPick, secondPick;
    };
    const Case cases[] = {
        {"too far apart", {0, 0}, 5, {40, 0}, 5, {-5, 0}, {40, 5}},
        {"grown circles only touch", {0, 0}, 5, {20, 0}, 5, {-5, 0}, {20, 5}},
        {"one inside the other", {0, 0}, 10, {2, 0}, 3, {-10, 0}, {5, 0}},
        {"the same circle twice", {0, 0}, 5, {0, 0}, 5, {-5, 0}, {5, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        database->add(new CARC(c.centre1, c.radius1));
        if (c.centre2 != c.centre1)
            database->add(new CARC(c.centre2, c.radius2));
        const Texts before = arcs();
        touch(c.firstPick, c.secondPick, "5");
        EXPECT_EQ(shell.messages, Texts{"m108"});
        EXPECT_EQ(arcs(), before);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// A pick beside every circle is refused. The radius question offers the radius last accepted,
// which a cancelled question takes; a negative radius or 0 is refused with message 211 and 10 is
// offered again.
TEST_F(TouchingCircleTest, TheRadiusOffersTheLastAcceptedOneAndRefusesNoneAboveZero)
{
    database->add(new CARC(C_point(0, 0), 5));
    database->add(new CARC(C_point(16, 0), 5));
    start(27);
    click(100, 100);
    EXPECT_EQ(state(), 0);
    touch({-5, 0}, {16, 5}, "5");
    shell.answer("-3");
    shell.answer("0");
    click(-5, 0);
    shell.answer("12");
    click(16, 5);
    shell.cancel();
    click(-5, 0);
    click(16, -5);
    EXPECT_EQ(shell.questions, (Texts{"m80:", "m80:", "m80:", "m80:", "m80:"}));
    std::vector<double> offered;
    for (const std::string &text : shell.defaults)
        offered.push_back(std::stod(text));
    EXPECT_EQ(offered, (std::vector<double>{10, 5, 10, 10, 12}));
    EXPECT_EQ(shell.messages, (Texts{"m211", "m211"}));
    EXPECT_EQ(arcs(), (Texts{"0 0 r5", "16 0 r5", "8 6 r5", "8 15 r12", "8 -15 r12"}));
    EXPECT_EQ(touchingCircleRadius, 12);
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

// A radius beyond the drawing's numbers, typed at the circle commands' radius question, makes
// nothing and says so.
class CircleRadiusRefusalTest : public ExactClickRunTest
{
protected:
    CircleRadiusRefusalTest() : ExactClickRunTest({1490}) {}
    void TearDown() override
    {
        touchingCircleRadius = savedRadius;
        ExactClickRunTest::TearDown();
    }
    double savedRadius = touchingCircleRadius;
};

TEST_F(CircleRadiusRefusalTest, ARadiusBeyondTheDrawingsNumbersMakesNothingAndSaysSo)
{
    const auto farCircles = [this] {
        database->add(new CARC(C_point(60, 30), 8));
        database->add(new CARC(C_point(-40, -40), 15));
    };
    struct Case
    {
        const char *name;
        std::function<void()> drawing;
        std::function<void(const char *radius)> run;
        const char *message;
    };
    const Case cases[] = {
        {"73 circle of a radius through two points", [] {},
         [this](const char *r) {
             start(73);
             click(0, 0);
             shell.answer(r);
             click(10, 0);
         },
         "m1490"},
        {"27 circle touching two circles", farCircles,
         [this](const char *r) {
             start(27);
             click(52, 30);
             shell.answer(r);
             click(-25, -40);
         },
         "m1490"},
    };
    for (const char *radius : {"1e300", "1e200"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " radius " + radius);
            newDrawing();
            shell.messages.clear();
            c.drawing();
            ASSERT_EQ(shell.messages, Texts{});
            const Texts before = elementBoxes();
            c.run(radius);
            EXPECT_EQ(elementBoxes(), before);
            EXPECT_EQ(shell.messages, Texts{c.message});
            EXPECT_EQ(settings().getCandidateCount(), 0);
        }
}

} // namespace
