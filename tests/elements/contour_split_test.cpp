/*
 * Cuts lines, a circle and a nested group along a closed square and checks which pieces land
 * inside and which outside. The fixture links four lines into one group, which then serves both as
 * the contour for point and element tests and as the cutter for splitting. Each split appends new
 * elements to two lists held by a local struct, which deletes them when the test ends. The checks
 * compare piece counts, end points and significant points, since the order and direction of pieces
 * are not relied on.
 */
#include "elements/arc.h"
#include "elements/line.h"

#include "database/group.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The square (0, 0) to (10, 10) as a closed contour of four lines.
class ContourTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerLineElement(); // the inside test casts a line as its ray
        const C_point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        // The modulo closes the contour: for i = 3 the line runs from (0, 10) back to corner 0.
        for (int i = 0; i < 4; ++i)
            (new CLINE(corners[i], corners[(i + 1) % 4]))->link(&square);
    }

    C_group square;
};

struct Split
{
    C_mglist inside{500};
    C_mglist outside{500};

    // A failing ASSERT returns from the test body early, so freeing the pieces here covers that
    // path too.
    ~Split()
    {
        deleteElements(inside);
        deleteElements(outside);
    }
};

// The pieces' significant points, sorted by x, so that a test does not depend on cutting order.
std::vector<C_point> sortedSignificantPoints(C_mglist &pieces)
{
    std::vector<C_point> points;
    for (int i = 0; i < pieces.count(); ++i) {
        C_point p;
        pieces[i]->significantPoint2(p);
        points.push_back(p);
    }
    std::sort(points.begin(), points.end(),
              [](const C_point &a, const C_point &b) { return a.x < b.x; });
    return points;
}

TEST_F(ContourTest, PointsAndElementsInsideTheClosedContour)
{
    // The outside points lie to the right, off a corner, above and below; (5, 12) and (5, -3)
    // share their x with the square.
    const struct
    {
        C_point point;
        int inside;
    } points[] = {
        {{5, 5}, 1}, {{1, 9}, 1}, {{15, 5}, 0}, {{-1, -1}, 0}, {{5, 12}, 0}, {{5, -3}, 0},
    };
    for (const auto &c : points)
        EXPECT_EQ(square.containsPoint(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // This line lies on the bottom edge itself, and the border counts as inside.
    CLINE onEdge(C_point(2, 0), C_point(8, 0));
    CLINE within(C_point(2, 2), C_point(8, 7));
    CLINE beside(C_point(12, 2), C_point(18, 7));
    CARC circleWithin(C_point(5, 5), 2.0);
    EXPECT_EQ(square.containsElement(&onEdge), 1);
    EXPECT_EQ(square.containsElement(&within), 1);
    EXPECT_EQ(square.containsElement(&beside), 0);
    EXPECT_EQ(square.containsElement(&circleWithin), 1);
}

TEST_F(ContourTest, LineAcrossTheContourSplitsIntoInsideAndOutsidePieces)
{
    // Crosses x = 0 and x = 10, giving pieces of length 5, 10 and 5.
    CLINE across(C_point(-5, 5), C_point(15, 5));
    Split split;
    across.splitByContour(&square, split.inside, split.outside);

    ASSERT_EQ(split.inside.count(), 1);
    const C_line_geometry &middle = static_cast<CLINE *>(split.inside[0])->getGeometry();
    EXPECT_NEAR(std::min(middle.p1.x, middle.p2.x), 0.0, 1e-9);
    EXPECT_NEAR(std::max(middle.p1.x, middle.p2.x), 10.0, 1e-9);
    const std::vector<C_point> outside = sortedSignificantPoints(split.outside);
    ASSERT_EQ(outside.size(), 2u);
    // The midpoint of the piece from -5 to 0; the other runs from 10 to 15, hence 12.5.
    EXPECT_NEAR(outside[0].x, -2.5, 1e-9);
    EXPECT_NEAR(outside[1].x, 12.5, 1e-9);
}

TEST_F(ContourTest, CircleOverTheEdgeSplitsIntoTwoArcs)
{
    // Centred on the right edge, so it is cut at (10, 2) and (10, 8) into two halves.
    CARC circle(C_point(10, 5), 3.0);
    Split split;
    circle.splitByContour(&square, split.inside, split.outside);

    ASSERT_EQ(split.inside.count(), 1);
    ASSERT_EQ(split.outside.count(), 1);
    C_point in, out;
    split.inside[0]->significantPoint2(in);
    split.outside[0]->significantPoint2(out);
    EXPECT_LT(in.x, 10.0);
    EXPECT_GT(out.x, 10.0);
    EXPECT_NEAR(static_cast<CARC *>(split.inside[0])->getGeometry().rad, 3.0, 1e-12);
}

TEST_F(ContourTest, ElementsAwayFromTheContourAreCopiedWhole)
{
    CLINE far(C_point(100, 100), C_point(120, 100));
    CLINE within(C_point(2, 2), C_point(8, 2));
    Split split;
    far.splitByContour(&square, split.inside, split.outside);
    within.splitByContour(&square, split.inside, split.outside);

    ASSERT_EQ(split.outside.count(), 1);
    ASSERT_EQ(split.inside.count(), 1);
    // The list's pieces get deleted, so a whole element must arrive as a copy, not as the stack
    // object itself.
    EXPECT_NE(split.outside[0], &far);
    EXPECT_EQ(static_cast<CLINE *>(split.outside[0])->getGeometry().p2, C_point(120, 100));
    // Cut pieces run from the p2 end on.
    const C_line_geometry &piece = static_cast<CLINE *>(split.inside[0])->getGeometry();
    EXPECT_EQ(piece.p1.distance(piece.p2), 6.0);
}

TEST_F(ContourTest, GroupSplitsEveryElementOfItsNestedGroups)
{
    C_group group;
    auto *nested = new C_group;
    nested->link(&group);
    (new CLINE(C_point(5, -5), C_point(5, 15)))->link(nested);
    (new CLINE(C_point(2, 2), C_point(3, 3)))->link(&group);

    Split split;
    group.splitByContour(&square, split.inside, split.outside);
    // The nested line is cut at y = 0 and y = 10 into one inside and two outside pieces; the short
    // diagonal adds one inside, the crossing-free contour edges none.
    EXPECT_EQ(split.inside.count(), 2);
    EXPECT_EQ(split.outside.count(), 2);
}

} // namespace
