#include "drafting/circles/circle_commands.h"

#include "inputs/coord_entry.h"
#include "support/command_run.h"
#include "elements/arc.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::numbers::pi;

class EllipseCommandsTest : public CommandRunTest
{
protected:
    EllipseCommandsTest()
        : CommandRunTest({5, 6, 7, 8, 12, 13, 19, 56, 152, 153, 292, 397, 398, 417, 418, 1490})
    {
    }

    // The ellipses at the top level of the drawing, oldest first.
    std::vector<C_ellipse_geometry> ellipses()
    {
        std::vector<C_ellipse_geometry> found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == CELLIPSE::typeCode)
                found.push_back(static_cast<CELLIPSE *>(element)->getGeometry());
        return found;
    }

    // The points the display was stroked through since it was last cleared.
    std::vector<C_point> strokedPoints()
    {
        std::vector<C_point> points;
        for (const std::string &line : display.lines) {
            std::istringstream in(line);
            std::string op;
            C_point p;
            if (in >> op >> p.x >> p.y && (op == "lineTo" || op == "moveTo"))
                points.push_back(p);
        }
        return points;
    }

    void clicks(const std::vector<C_point> &points)
    {
        for (const C_point &p : points)
            click(p.x, p.y);
    }
    // Gives the running command the points, noting the prompt before each and after the last.
    Texts promptsWhileClicking(const std::vector<C_point> &points)
    {
        Texts prompts{shell.prompts.back()};
        for (const C_point &p : points) {
            click(p.x, p.y);
            prompts.push_back(shell.prompts.back());
        }
        return prompts;
    }
};

void expectEllipse(const C_ellipse_geometry &e, C_point centre, double a, double b, double angle)
{
    EXPECT_NEAR(e.cp.x, centre.x, 1e-9);
    EXPECT_NEAR(e.cp.y, centre.y, 1e-9);
    EXPECT_NEAR(e.a, a, 1e-9);
    EXPECT_NEAR(e.b, b, 1e-9);
    EXPECT_NEAR(e.ang, angle, 1e-9);
    EXPECT_TRUE(isFullSpan(e.span));
}

// The centre, the axis point and the corner of the bounding rectangle in the axis frame, or the
// half axes typed after a and b (at the drawing scale 1:2 a typed 20 is 10 on the sheet). The
// first half axis is always the larger: a corner or typed lengths with a < b turn the axis by a
// right angle. In a rotated coordinate system the rotation gives the axis and the command asks
// the third input right after the centre.
TEST_F(EllipseCommandsTest, TheEllipseOfCentreAxisAndCornerOrTypedHalfAxes)
{
    const C_point centre(10, 5);
    struct Case
    {
        const char *name;
        double rotation;         // degrees; 0: the axis point is clicked, at 30 degrees
        C_point corner;          // along and across the axis, when no lengths are typed
        const char *typedA;      // lengths typed after a and b
        const char *typedB;
        double a, b, angle;
    };
    const Case cases[] = {
        {"corner", 0, {6, 2}, nullptr, nullptr, 6, 2, 30},
        {"corner across farther than along", 0, {2, 6}, nullptr, nullptr, 6, 2, 120},
        {"rotated system, corner", 30, {6, -2}, nullptr, nullptr, 6, 2, 30},
        {"rotated system, corner across farther", 30, {2, 6}, nullptr, nullptr, 6, 2, 120},
        {"typed", 0, {}, "20", "8", 10, 4, 30},
        {"typed, b larger", 0, {}, "8", "20", 10, 4, 120},
        // Typed lengths are no place: equal to the centre's coordinates they still count.
        {"typed as the centre's coordinates", 0, {}, "10", "5", 5, 2.5, 30},
    };
    settings().setScale(2.0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        if (c.rotation != 0)
            settings().setCoordRotation(c.rotation * degree);
        else
            settings().clearCoordRotation();
        start(9);
        EXPECT_EQ(shell.prompts.back(), "m152");
        click(centre.x, centre.y);
        if (c.rotation == 0) {
            EXPECT_EQ(shell.prompts.back(), "m13");
            const C_point axisPoint = polarFrom(centre, 3, 30 * degree);
            click(axisPoint.x, axisPoint.y);
        }
        EXPECT_EQ(shell.prompts.back(), "m12");
        EXPECT_EQ(state(), 2);
        if (c.typedA) {
            key('a');
            shell.answer(c.typedA);
            key(c.typedA[0]);
            shell.answer(c.typedB);
            key(c.typedB[0]);
        } else {
            const C_point corner = polarFrom(polarFrom(centre, c.corner.x, 30 * degree), c.corner.y,
                                         120 * degree);
            click(corner.x, corner.y);
        }
        const std::vector<C_ellipse_geometry> made = ellipses();
        ASSERT_EQ(made.size(), 1u);
        expectEllipse(made[0], centre, c.a, c.b, c.angle * degree);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// The ellipse with centre lines takes the half axes as given: typed 20 and 10 at the drawing
// scale 1:2 make 10 and 5, and a corner farther across than along keeps the axis.
TEST_F(EllipseCommandsTest, TheEllipseWithCentreLinesKeepsItsAxesAsGiven)
{
    const C_point centre(10, 5);
    const C_point axisPoint = polarFrom(centre, 3, 30 * degree);
    const auto cornerAt = [&](double along, double across) {
        return polarFrom(polarFrom(centre, along, 30 * degree), across, 120 * degree);
    };
    settings().setScale(2.0);
    start(52);
    EXPECT_EQ(promptsWhileClicking({centre, axisPoint}), (Texts{"m152", "m13", "m12"}));
    key('a');
    shell.answer("20");
    key('2');
    shell.answer("10");
    key('1');
    clicks({centre, axisPoint, cornerAt(2, 6)});
    clicks({centre, axisPoint, centre});

    std::vector<C_ellipse_geometry> made;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *element = members.next()) {
        EXPECT_EQ(element->type(), C_axis_ellipse::typeCode);
        made.push_back(static_cast<CELLIPSE *>(element)->getGeometry());
    }
    ASSERT_EQ(made.size(), 2u);
    expectEllipse(made[0], centre, 10, 5, 30 * degree);
    expectEllipse(made[1], centre, 2, 6, 30 * degree);
    // A corner on the centre gives no ellipse, which no save would keep.
    EXPECT_EQ(shell.messages, Texts{"m1490"});
    EXPECT_EQ(state(), 0);
}

TEST_F(EllipseCommandsTest, ACornerOnTheCentreDrawsNothing)
{
    start(9);
    clicks({{2, 2}, {8, 2}, {2, 2}});
    EXPECT_EQ(shell.messages, Texts{"m292"});
    EXPECT_TRUE(ellipses().empty());
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(shell.prompts.back(), "m152");
}

// While the command waits for the corner, the rubber band is the ellipse the cursor would give.
TEST_F(EllipseCommandsTest, TheRubberBandIsTheEllipseOfTheCursor)
{
    start(9);
    clicks({{0, 0}, {0, 10}});
    display.lines.clear();
    controller->pointerMoved(C_point(-30, 70));
    const std::vector<C_point> stroked = strokedPoints();
    ASSERT_GT(stroked.size(), 8u);
    const C_ellipse_geometry expected(C_point(0, 0), 70, 30, pi / 2, 0, 8.0);
    for (const C_point &p : stroked)
        EXPECT_TRUE(expected.isOnEllipse(p)) << p;
}

// The plane's circle of radius 10 about (3, 4) in the current plane's coordinates.
C_point onPlaneCircle(double degrees)
{
    C_axonometry &axo = axonometry();
    return axo.planeToView(polarFrom(C_point(3, 4), 10, degrees * degree), axo.getPlane());
}
C_point planeCircleCentre()
{
    return axonometry().planeToView(C_point(3, 4), axonometry().getPlane());
}

TEST_F(EllipseCommandsTest, InTheAxonometricModeTheCircleCommandsAskForThePlanesPoints)
{
    struct Case
    {
        int command;
        int states;
        Texts prompts;
    };
    const Case cases[] = {
        {5, 2, {"m5", "m6", "m5"}},
        {6, 3, {"m397", "m398", "m417", "m397"}},
        {7, 3, {"m418", "m7", "m8", "m418"}},
        {8, 3, {"m7", "m19", "m8", "m7"}},
    };
    axonometry().setMode(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        newDrawing();
        std::vector<C_point> points = {onPlaneCircle(0), onPlaneCircle(100), onPlaneCircle(200)};
        if (c.command == 5 || c.command == 7)
            points[0] = planeCircleCentre();
        points.resize(c.states);
        start(c.command);
        EXPECT_EQ(controller->getRunning()->getStateCount(), c.states);
        EXPECT_EQ(promptsWhileClicking(points), c.prompts);
        EXPECT_EQ(ellipses().size(), 1u);
        EXPECT_TRUE(shell.messages.empty());
    }
}

// Each plane's circles and arcs show as ellipses along the plane's direction through the points
// of the circle in the plane. The arc about a centre runs counter-clockwise on the sheet from its
// start to the direction of the end, so an end clockwise of the start gives the long arc (in a
// plane drawn mirrored, clockwise in the plane's own coordinates); the arc through three points
// passes its middle point.
TEST_F(EllipseCommandsTest, InTheAxonometricModeCirclesAndArcsLieInTheCurrentPlane)
{
    struct Case
    {
        int command;
        std::vector<double> points; // plane directions in degrees; -1 for the centre
        double onArc, offArc;       // directions on and off the arc
    };
    const Case cases[] = {
        {5, {-1, 0}, 180, -1},
        {6, {0, 100, 200}, 300, -1},
        {7, {-1, 0, 270}, 135, 315},
        {8, {200, 100, 0}, 100, 280},
    };
    axonometry().setMode(1);
    for (int plane : {5, 6, 7}) {
        axonometry().setPlane(static_cast<int16_t>(plane));
        for (const Case &c : cases) {
            SCOPED_TRACE("plane " + std::to_string(plane) + ", command " +
                         std::to_string(c.command));
            newDrawing();
            start(c.command);
            for (double direction : c.points) {
                const C_point p = direction < 0 ? planeCircleCentre() : onPlaneCircle(direction);
                click(p.x, p.y);
            }
            const std::vector<C_ellipse_geometry> made = ellipses();
            ASSERT_EQ(made.size(), 1u);
            const C_ellipse_geometry &e = made[0];
            double onArc = c.onArc, offArc = c.offArc;
            const C_point centre = planeCircleCentre();
            const bool mirrored =
                (onPlaneCircle(0) - centre).cross(onPlaneCircle(90) - centre) < 0;
            if (c.command == 7 && mirrored)
                std::swap(onArc, offArc);
            EXPECT_NEAR(e.cp.distance(centre), 0, 1e-9);
            EXPECT_NEAR(e.ang, axonometry().getPlaneAngle(), 1e-9);
            EXPECT_NEAR(e.a / e.b, axonometry().getPlaneRatio(), 1e-9);
            for (double direction : {0.0, 100.0, 200.0, 270.0})
                EXPECT_TRUE(e.isOnEllipse(onPlaneCircle(direction))) << direction;
            EXPECT_EQ(isFullSpan(e.span), offArc < 0);
            EXPECT_TRUE(e.isPointInSpan(onPlaneCircle(onArc)));
            if (offArc >= 0) {
                EXPECT_FALSE(e.isPointInSpan(onPlaneCircle(offArc)));
            }
            EXPECT_EQ(countOfType(CARC::typeCode), 0);
        }
    }
}

TEST_F(EllipseCommandsTest, InTheAxonometricModePointsThatMakeNoCircleAreRefused)
{
    struct Case
    {
        const char *name;
        int command;
        std::vector<C_point> points;
        const char *message;
    };
    const Case cases[] = {
        {"circle point on the centre", 5, {{1, 1}, {1, 1}}, "m292"},
        {"two of three points coincide", 6, {{0, 0}, {5, 3}, {0, 0}}, "m292"},
        {"three points on a line", 6, {{0, 0}, {5, 0}, {10, 0}}, "m153"},
        {"arc end on its start", 7, {{0, 0}, {5, 0}, {5, 0}}, "m292"},
        {"arc start on its centre", 7, {{0, 0}, {0, 0}, {5, 0}}, "m292"},
        {"arc end on its middle point", 8, {{0, 0}, {5, 3}, {5, 3}}, "m292"},
        {"arc through three points on a line", 8, {{0, 0}, {5, 5}, {10, 10}}, "m153"},
    };
    axonometry().setMode(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDrawing();
        shell.messages.clear();
        start(c.command);
        clicks(c.points);
        EXPECT_EQ(shell.messages, Texts{c.message});
        EXPECT_TRUE(ellipses().empty());
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(pointCount(), 0);
    }
}

// The axonometric mode counts when the command starts: switched while it runs, the command goes
// on drawing its way.
TEST_F(EllipseCommandsTest, TheModeAtTheStartChoosesTheCircleForTheWholeCommand)
{
    axonometry().setMode(1);
    start(5);
    axonometry().setMode(0);
    clicks({{0, 0}, {10, 0}});
    EXPECT_EQ(ellipses().size(), 1u);

    newDrawing();
    start(5);
    axonometry().setMode(1);
    clicks({{0, 0}, {10, 0}});
    EXPECT_TRUE(ellipses().empty());
    EXPECT_EQ(countOfType(CARC::typeCode), 1);
}

} // namespace
