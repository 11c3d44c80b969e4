#include "foundation/break_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A corner seen from the line: distance along it from the start, offset across it (left
// positive).
struct Corner
{
    double along;
    double across;
};

std::vector<C_point> walk(const C_point &start, const C_point &end)
{
    C_break_line zigzag(start, end);
    std::vector<C_point> corners;
    for (C_point p; zigzag.nextPoint(p);)
        corners.push_back(p);
    return corners;
}

std::vector<Corner> cornersAlong(const C_point &start, const C_point &end)
{
    const C_point unit = (end - start) / start.distance(end);
    const C_point left(-unit.y, unit.x);
    std::vector<Corner> corners;
    for (const C_point &p : walk(start, end))
        corners.push_back({(p - start).dot(unit), (p - start).dot(left)});
    return corners;
}

} // namespace

TEST(BreakLine, SameLineGivesTheSameCornersAndSameTruncatedLengthTheSameShape)
{
    const C_point a(10, -4), b(10 + 60, -4 + 80); // length 100
    const std::vector<C_point> first = walk(a, b);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(walk(a, b), first);

    // Another place and direction, length 100.4: truncated to the same seed, so the same
    // corners relative to its own start and direction.
    const std::vector<Corner> reference = cornersAlong(a, b);
    const std::vector<Corner> other = cornersAlong({-7, 3}, {-7 - 100.4, 3});
    ASSERT_EQ(other.size(), reference.size());
    for (size_t i = 0; i < other.size(); ++i) {
        EXPECT_NEAR(other[i].along, reference[i].along, 1e-9) << "corner " << i;
        EXPECT_NEAR(other[i].across, reference[i].across, 1e-9) << "corner " << i;
    }
}

TEST(BreakLine, StepsAndAmplitudesStayWithinTheirBoundsAndSidesAlternate)
{
    const struct
    {
        double length;
        double maxStep;
        double minAmplitude; // 0.3, or the maximum when that is smaller
        double maxAmplitude;
        size_t minCorners;
        size_t maxCorners;
    } cases[] = {
        {100, 5.37, 0.3, 1.7, 18, 25},
        {20, 5.37, 0.3, 0.94, 3, 5},
        // The maximum step (3.88) is below the minimum: every step is 3.937; the maximum
        // amplitude (0.188) is below the minimum: every amplitude is 0.3.
        {4, 3.937, 0.3, 0.3, 1, 1},
        {12, 5.37, 0.3, 0.564, 2, 3},
    };
    for (const auto &c : cases) {
        const C_point start(1, 2);
        const C_point end = start + C_point(std::cos(2.5), std::sin(2.5)) * c.length;
        const std::vector<Corner> corners = cornersAlong(start, end);
        EXPECT_GE(corners.size(), c.minCorners) << "length " << c.length;
        EXPECT_LE(corners.size(), c.maxCorners) << "length " << c.length;
        double along = 0.0;
        double side = -1.0; // the first corner lies to the right
        for (const Corner &corner : corners) {
            const double step = corner.along - along;
            EXPECT_GE(step, 3.937 - 1e-9) << "length " << c.length;
            EXPECT_LE(step, c.maxStep + 1e-9) << "length " << c.length;
            EXPECT_GE(corner.across * side, c.minAmplitude - 1e-9) << "length " << c.length;
            EXPECT_LE(corner.across * side, c.maxAmplitude + 1e-9) << "length " << c.length;
            along = corner.along;
            side = -side;
        }
        EXPECT_LT(along, c.length) << "length " << c.length;
    }
}

TEST(BreakLine, EndsAtOnceOnShortZeroLengthAndNonFiniteLines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        C_point start;
        C_point end;
    } cases[] = {
        {{0, 0}, {3.9, 0}},
        {{5, 5}, {5, 5}},
        {{0, 0}, {nan, 1}},
        {{0, 0}, {inf, 0}},
        // Too long for its corners to be walked: drawn straight.
        {{0, 0}, {1e100, 0}},
        {{0, 0}, {1e7, 0}},
    };
    for (const auto &c : cases) {
        C_break_line zigzag(c.start, c.end);
        C_point out(-1, -1);
        EXPECT_FALSE(zigzag.nextPoint(out)) << c.start << " to " << c.end;
        EXPECT_EQ(out, C_point(-1, -1));
    }
}

TEST(BreakLine, StaysEndedOnceUsedUp)
{
    C_break_line zigzag({0, 0}, {30, 0});
    C_point p;
    int corners = 0;
    while (zigzag.nextPoint(p))
        ++corners;
    EXPECT_GT(corners, 0);
    EXPECT_FALSE(zigzag.nextPoint(p));
    EXPECT_FALSE(zigzag.nextPoint(p));
}
