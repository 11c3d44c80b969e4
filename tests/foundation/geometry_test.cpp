/*
 * Tests the arithmetic of points, boxes and matrices against results worked out by hand. The point
 * sets for the polygon and box tests live on the heap behind a list of pointers, and a small owner
 * frees them when the test ends. Matrix tests often send a point through the matrix, so a wrong
 * entry shows as a wrong coordinate. Some reuse one matrix for a chain of cases and rely on calls
 * such as setMirror and setMirrorLine replacing what was there before.
 */
#include "foundation/geometry.h"
#include "foundation/lists.h"
#include "support/point_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

using std::numbers::pi;

namespace {

constexpr double eps = 1e-12;

// A list of heap points that frees them again.
struct PointList
{
    C_tlist<C_point> list;
    explicit PointList(std::initializer_list<C_point> points)
    {
        for (const C_point &p : points)
            list.append(new C_point(p));
    }
    // Runs before the member list is destroyed, so the points can still be reached and freed.
    ~PointList() { list.deleteAll(); }
};

} // namespace

TEST(Point, EqualityIsStrictAgainstTheEpsilon)
{
    EXPECT_TRUE(C_point(0, 0) == C_point(1e-13, -1e-13));
    EXPECT_FALSE(C_point(0, 0) == C_point(1e-12, 0));
}

TEST(Point, AngleToHandlesVerticalAndZeroVectors)
{
    // Equal x would divide by zero in a plain dy / dx; coincident points give 0, and straight left
    // gives pi, not -pi.
    const struct { C_point from, to; double angle; } cases[] = {
        {{1, 1}, {1, 3}, pi / 2},
        {{1, 1}, {1, -2}, -pi / 2},
        {{1, 1}, {1, 1}, 0.0},
        {{0, 0}, {-1, 0}, pi},
        {{0, 0}, {1, -1}, -pi / 4},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.from.angleTo(c.to), c.angle, eps) << c.from << " -> " << c.to;
}

TEST(Point, PolarOffsetsAndBetween)
{
    C_point p;
    expectNear(p.setPolar({1, 2}, 2, pi / 2), {1, 4}, "", eps);
    expectNear(C_point(0, 0).offsetNormal(1, 0), {0, 1}, "", eps);
    EXPECT_TRUE(C_point(1, 1).isBetween({2, 0}, {0, 2}));
    // The point (2, 2) is off the line between the two corners yet counts: x and y are tested
    // against their own ranges, borders included.
    EXPECT_TRUE(C_point(2, 2).isBetween({2, 0}, {0, 2}));
    EXPECT_FALSE(C_point(2.1, 1).isBetween({2, 0}, {0, 2}));
}

TEST(Point, InsidePolygonCountsRaysThroughVerticesOnce)
{
    PointList rectangle{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    EXPECT_TRUE(C_point(0.5, 0.5).isInsidePolygon(rectangle.list));
    EXPECT_FALSE(C_point(3, 0.5).isInsidePolygon(rectangle.list));
    EXPECT_FALSE(C_point(-1, 0.5).isInsidePolygon(rectangle.list));

    // The centre of the unit square lies level with no vertex; a point level with two vertices
    // of a diamond must still come out inside.
    PointList square{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_TRUE(C_point(0.5, 0.5).isInsidePolygon(square.list));
    PointList diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    EXPECT_TRUE(C_point(0, 0).isInsidePolygon(diamond.list));
    EXPECT_TRUE(C_point(-0.5, 0).isInsidePolygon(diamond.list));
    EXPECT_FALSE(C_point(-2, 0).isInsidePolygon(diamond.list));

    // Without the repeated first point the closing edge is missing: a point left of the open
    // side then sees only the far edge.
    PointList open{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    // A ray to the right from (-1, 0.5) cuts the closed rectangle at x = 0 and x = 2, an even
    // count, so the point is outside. The open list lacks the edge at x = 0, which leaves one cut
    // and an answer of inside.
    EXPECT_FALSE(C_point(-1, 0.5).isInsidePolygon(rectangle.list));
    EXPECT_TRUE(C_point(-1, 0.5).isInsidePolygon(open.list));
    PointList single{{0, 0}};
    EXPECT_FALSE(C_point(0, 0).isInsidePolygon(single.list));
}

TEST(Box, EmptyBoxesAndUnion)
{
    const C_box empty('i');
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(C_box('x').isEmpty());
    const C_box b(C_point(3, 4), C_point(1, 2));
    EXPECT_EQ(b.min, C_point(1, 2));
    EXPECT_EQ(b.max, C_point(3, 4));
    EXPECT_EQ(empty.unite(b), b);
    EXPECT_EQ(b.unite(empty), b);
    C_box other('i');
    other.min.y = 7; // a second empty box, told apart from the first
    // With both boxes empty, the argument and its 7 do not come back.
    EXPECT_EQ(empty.unite(other).min.y, 0.0);
    EXPECT_EQ(C_box(0, 0, 1, 1).unite(C_box(2, -1, 3, 0.5)), C_box(0, -1, 3, 1));
}

TEST(Box, OverlapAndContainmentTolerances)
{
    const C_box unit(0, 0, 1, 1);
    EXPECT_TRUE(unit.overlaps(C_box(1.00005, 0, 2, 1)));
    EXPECT_FALSE(unit.overlaps(C_box(1.0002, 0, 2, 1)));
    EXPECT_FALSE(C_box(1.0002, 0, 2, 1).overlaps(unit));

    // The strict test leaves out the border itself; the tolerant one accepts 5e-7 beyond it but
    // not 2e-6.
    EXPECT_FALSE(unit.containsPoint(C_point(1, 0.5)));
    EXPECT_TRUE(unit.containsPointTolerant(C_point(1, 0.5)));
    EXPECT_TRUE(unit.containsPointTolerant(C_point(1 + 5e-7, 0.5)));
    EXPECT_FALSE(unit.containsPointTolerant(C_point(1 + 2e-6, 0.5)));
    EXPECT_TRUE(unit.containsPoint(C_point(0.5, 0.5)));

    EXPECT_TRUE(unit.isInside(C_box(0, 0, 1, 1)));
    EXPECT_FALSE(C_box(0, 0, 1, 1.1).isInside(unit));
}

TEST(Box, AreaComparisonTransformAndPoints)
{
    EXPECT_EQ(C_box(0, 0, 1, 1).compareArea(C_box(5, 5, 6, 6.000001)), 0);
    EXPECT_EQ(C_box(0, 0, 2, 1).compareArea(C_box(0, 0, 1, 1)), 1);
    EXPECT_EQ(C_box(0, 0, 1, 1).compareArea(C_box(0, 0, 2, 1)), -1);

    C_box b(0, 0, 2, 1);
    C_matrix rotation;
    rotation.setRotation(pi / 2);
    // The corners turn to (0, 0), (0, 2), (-1, 2) and (-1, 0), so the limits must be found anew:
    // min and max turned alone would give an x range from 0 to -1.
    b.transform(rotation);
    expectNear(b.min, {-1, 0}, "", eps);
    expectNear(b.max, {0, 2}, "", eps);

    PointList points{{1, 5}, {-2, 3}, {4, -1}};
    C_box fromPoints('i');
    fromPoints.setFromPoints(points.list);
    EXPECT_EQ(fromPoints, C_box(-2, -1, 4, 5));
    PointList none{};
    EXPECT_EQ(fromPoints.setFromPoints(none.list), C_box(0, 0, 0, 0));

    PointList outline{};
    C_box(0, 0, 2, 1).appendOutline(outline.list);
    // The first corner is repeated to close the outline. The assertion stops the test before
    // next() could run out of points and return null to the loop.
    ASSERT_EQ(outline.list.count(), 5);
    C_tlist_iterator<C_point> it(outline.list);
    for (const C_point &expected : {C_point(0, 0), C_point(0, 1), C_point(2, 1), C_point(2, 0), C_point(0, 0)})
        EXPECT_EQ(*it.next(), expected);
}

TEST(Box, StreamOutput)
{
    std::ostringstream out;
    out << C_point(1, 2.5) << ' ' << C_box(0, 0, 2, 1);
    EXPECT_EQ(out.str(), "(1, 2.5) (0, 0),(2, 1)\n");
}

TEST(Matrix, MirrorsMapPoints)
{
    C_matrix m;
    expectNear(m.setMirror('M').transform({2, 3}), {2, -3}, "", eps);
    expectNear(m.setMirror('u').transform({2, 3}), {2, 3}, "", eps);
    // An unknown letter is the identity, not a singular matrix.
    EXPECT_NE(m.setMirror('x').determinant(), 0.0);
    expectNear(m.transform({2, 3}), {2, 3}, "", eps);

    expectNear(m.setMirrorLine({0, 0}, {1, 1}).transform({2, 0}), {0, 2}, "", eps);
    // The direction of the line must not matter. Below, the mirror at y = 1 takes height 3 to 2 *
    // 1 - 3 = -1, and two equal points fix no line and give the identity.
    expectNear(m.setMirrorLine({1, 1}, {0, 0}).transform({2, 0}), {0, 2}, "", eps);
    expectNear(m.setMirrorLine({0, 1}, {5, 1}).transform({2, 3}), {2, -1}, "", eps);
    expectNear(m.setMirrorLine({1, 0}, {1, 5}).transform({3, 2}), {-1, 2}, "", eps);
    expectNear(m.setMirrorLine({1, 1}, {1, 1}).transform({2, 3}), {2, 3}, "", eps);
    EXPECT_TRUE(m.setMirrorLine({0, 0}, {1, 2}).isMirror());
}

TEST(Matrix, ProductsRotationsAndInverse)
{
    C_matrix rotate, move;
    rotate.setRotation(pi / 2);
    move.setTranslation({1, 0});
    // move x rotate: rotate first, then move.
    expectNear((move * rotate).transform({1, 0}), {1, 1}, "", eps);
    C_matrix m = rotate;
    // Here the product is rotate x move, so the move acts first: (1, 0) goes to (2, 0) and then to
    // (0, 2).
    m *= move;
    expectNear(m.transform({1, 0}), {0, 2}, "", eps);

    C_matrix about;
    about.setRotationAbout({1, 1}, pi / 2);
    const C_point turned = about.transform({2, 1});
    expectNear(turned, {1, 2}, "", eps);
    expectNear(C_matrix::inverse(about).transform(turned), {2, 1}, "", eps);
    EXPECT_FALSE(about.isMirror());

    C_matrix singular;
    singular.setRows(1, 2, 3, 2, 4, 6);
    // The zero column makes the determinant 0, so no inverse exists and the input must come back
    // unchanged.
    singular.setColumn(2, 0, 0, 0);
    const C_matrix same = C_matrix::inverse(singular);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(same.m[i][j], singular.m[i][j]);

    C_matrix rows;
    EXPECT_NEAR(rows.setRows(0, -1, 0, 1, 0, 0).rotationAngle(), pi / 2, eps);
    // In these two rows only the 1 is non-zero, and it is enough to give -pi/2.
    EXPECT_NEAR(rows.setRows(0, 1, 0, 0, 0, 0).rotationAngle(), -pi / 2, eps);
    EXPECT_NEAR(rows.setRotationTranslation(2.0, {5, 6}).rotationAngle(), 2.0, eps);
}

TEST(Matrix, SolveTwoByTwo)
{
    C_matrix system;
    C_point solution(9, 9);
    // The rows read as x + y = 2 and x - y = 0. In the second system one row is twice the other,
    // so nothing is solved and the preset (9, 9) must survive.
    EXPECT_TRUE(system.setRows(1, 1, 2, 1, -1, 0).solve(solution));
    expectNear(solution, {1, 1}, "", eps);
    solution.set(9, 9);
    EXPECT_FALSE(system.setRows(1, 1, 2, 2, 2, 4).solve(solution));
    EXPECT_EQ(solution, C_point(9, 9));
}

TEST(Matrix, EntryAccessOutsideTheMatrixChangesNothing)
{
    C_matrix m;
    m.setEntry(3, 0, 5).setEntry(0, 3, 5).setEntry(1, 2, 7);
    EXPECT_EQ(m.m[1][2], 7);
    // The indices of 3 are out of range and ignored; the 7 lands in the translation column, which
    // leaves the determinant at 1.
    EXPECT_EQ(m.determinant(), 1.0);
    EXPECT_EQ(m.setZero().determinant(), 0.0);
    // setScale starts from the zero matrix here and must restore the corner entry, or the
    // determinant 2 * 3 * 1 would come out as 0.
    EXPECT_EQ(m.setScale(2, 3).determinant(), 6.0);
}
