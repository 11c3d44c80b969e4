/*
 * Checks the free functions that work out fillets from bare points, lines and circles, without
 * elements or a drawing. Results come back through reference arguments, and the return value says
 * whether there is a solution, so the tests look at the results just where one is expected. The
 * cases use corners at the origin and simple radii whose results can be worked out by hand.
 */
#include "elements/fillet_constructions.h"

#include "support/point_checks.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class FilletConstructionsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the message library is written into the installation it
        // sets up.
        TempInstallation::SetUp();
        writeLib("messages_qt", "191\tPARALLEL\n");
    }
};

TEST_F(FilletConstructionsTest, RoundsACornerWhoseLegsAreLongEnough)
{
    // With a right angle and radius 2 the legs are touched 2 from the corner and the centre is (2,
    // 2). The arc runs from the point on the second leg to the one on the first: it starts at pi,
    // towards (0, 2), and turns pi / 2 to reach (2, 0). Exchanging the legs therefore reverses the
    // sweep. Radius 11 would need 11 of a leg that has 10.
    struct Case
    {
        const char *name;
        C_point a, b;
        double r;
        bool fits;
        C_point ta, tb, centre;
        double start, sweep;
    } const cases[] = {
        {"right angle", {10, 0}, {0, 10}, 2, true, {2, 0}, {0, 2}, {2, 2}, pi, pi / 2},
        {"legs exchanged", {0, 10}, {10, 0}, 2, true, {0, 2}, {2, 0}, {2, 2}, 3 * pi / 2, -pi / 2},
        {"legs too short", {10, 0}, {0, 10}, 11, false, {}, {}, {}, 0, 0},
        {"straight on", {10, 0}, {-10, 0}, 2, false, {}, {}, {}, 0, 0},
        {"folded back", {10, 0}, {5, 0}, 2, false, {}, {}, {}, 0, 0},
        {"a leg of no length", {0, 0}, {0, 10}, 2, false, {}, {}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        C_point ta, tb;
        C_arc_geometry arc;
        ASSERT_EQ(filletCorner(C_point(0, 0), c.a, c.b, ta, tb, c.r, arc), c.fits) << c.name;
        // A refused corner makes no promise about the touching points or the arc, so they are not
        // looked at.
        if (!c.fits)
            continue;
        expectNear(ta, c.ta, c.name);
        expectNear(tb, c.tb, c.name);
        expectNear(arc.cp, c.centre, c.name);
        EXPECT_NEAR(arc.start, c.start, 1e-9) << c.name;
        EXPECT_NEAR(arc.span, c.sweep, 1e-9) << c.name;
    }
}

TEST_F(FilletConstructionsTest, PicksPointsAndBuildsArcsFromACentre)
{
    // At equal distance the second candidate wins; the first has to be strictly nearer to be
    // chosen.
    EXPECT_EQ(nearerPoint(C_point(0, 0), C_point(1, 0), C_point(0, 1)), C_point(0, 1));
    EXPECT_EQ(nearerPoint(C_point(0, 0), C_point(1, 0), C_point(0, 2)), C_point(1, 0));

    // Both points on the circle: the unsigned chord angle.
    C_arc_geometry arc = arcFromCentre(C_point(0, 0), 1, C_point(1, 0), C_point(0, -1));
    // The end point lies clockwise of the start, yet the span is positive: a chord length carries
    // no direction. A caller that needs the sign cannot get it from this case.
    EXPECT_NEAR(arc.span, pi / 2, 1e-12);
    EXPECT_EQ(arc.start, 0.0);
    // The start farther out: the angle between the two directions, signed by the side.
    arc = arcFromCentre(C_point(0, 0), 1, C_point(2, 0), C_point(0, 1));
    EXPECT_NEAR(arc.span, pi / 2, 1e-12);
    arc = arcFromCentre(C_point(0, 0), 1, C_point(2, 0), C_point(0, -1));
    EXPECT_NEAR(arc.span, -pi / 2, 1e-12);
    // The radius is the one passed in, even though the start point lies 2 from the centre.
    EXPECT_EQ(arc.rad, 1.0);
}

TEST_F(FilletConstructionsTest, FindsTheFilletCentreOfALineAndACircle)
{
    // A circle of radius 1 resting on the line has its centre at height 1 and, touching the other
    // circle from outside, 2 + 1 = 3 away from (0, 3). This gives x * x = 9 - 4 and so x = sqrt(5)
    // on either side, and the picked point decides which one.
    const C_line_geometry ground({-10, 0}, {10, 0});
    const C_arc_geometry circle({0, 3}, 2, 0, fullTurn);
    C_point centre;
    ASSERT_TRUE(filletCentreLineCircle(1, ground, circle, C_point(3, 0.5), centre));
    expectNear(centre, C_point(std::sqrt(5.0), 1), "right");
    ASSERT_TRUE(filletCentreLineCircle(1, ground, circle, C_point(-3, 0.5), centre));
    expectNear(centre, C_point(-std::sqrt(5.0), 1), "left");
    // Picked inside a circle too far from the line.
    EXPECT_FALSE(filletCentreLineCircle(1, ground, C_arc_geometry({0, 5}, 3, 0, fullTurn),
                                        C_point(0, 3), centre));
}

TEST_F(FilletConstructionsTest, FindsTheVertexOfTwoLines)
{
    // The shell records messages, so the end of the test can show that the function itself stays
    // silent about parallel lines.
    C_scripted_shell shell;
    // Where the lines cross, the reference point picks the half of each that is kept: (1, -1)
    // leads to (5, 0) and (0, -5). Where they meet at an end, or would meet when extended, the far
    // ends are returned, whichever way the lines are written.
    struct Case
    {
        const char *name;
        C_line_geometry a, b;
        C_point reference;
        C_point vertex, endA, endB;
    } const cases[] = {
        {"crossing", {{-5, 0}, {5, 0}}, {{0, -5}, {0, 5}}, {1, -1}, {0, 0}, {5, 0}, {0, -5}},
        {"common end", {{0, 0}, {5, 0}}, {{0, 5}, {0, 0}}, {1, 1}, {0, 0}, {5, 0}, {0, 5}},
        {"extended", {{1, 0}, {5, 0}}, {{0, 1}, {0, 5}}, {9, 9}, {0, 0}, {5, 0}, {0, 5}},
    };
    for (const Case &c : cases) {
        C_point vertex, endA, endB;
        ASSERT_TRUE(lineIntersectionVertex(c.a, c.b, endA, endB, vertex, c.reference)) << c.name;
        expectNear(vertex, c.vertex, c.name);
        expectNear(endA, c.endA, c.name);
        expectNear(endB, c.endB, c.name);
    }
    // Parallel lines have none; the caller tells the user, if there is one.
    C_point vertex, endA, endB;
    EXPECT_FALSE(lineIntersectionVertex({{0, 0}, {5, 0}}, {{0, 1}, {5, 1}}, endA, endB, vertex,
                                        C_point()));
    EXPECT_TRUE(shell.messages.empty());
}

} // namespace
