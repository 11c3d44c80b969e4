/*
 * Tests the functions that intersect lines, arcs, ellipses, splines and dimension lines, and the
 * clipping of a line to a box. The list-based functions sort the crossings of the full curves into
 * hits, which lie within both given pieces, and misses, which lie only on an extension. Found
 * receives both lists with their counts, hands the points out as copies and frees the originals.
 * Expected results for the simple pairs are worked out by hand; for random ellipses a separate
 * bisection along one curve supplies them, and both argument orders must agree with it.
 */
#include "foundation/intersections.h"

#include "support/point_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using std::numbers::pi;

namespace {

// The two lists of one intersection call; frees the points it received.
struct Found
{
    C_point_list hitList, missList;
    // The counts start at -1, which is no possible count, so a function that left them unset would
    // fail the checks.
    int hits = -1, misses = -1;

    ~Found()
    {
        hitList.deleteAll();
        missList.deleteAll();
    }
    // Copies the points, so the vector stays valid after the destructor has freed those of the
    // list.
    static std::vector<C_point> points(const C_point_list &list)
    {
        std::vector<C_point> result;
        C_tlist_iterator<C_point> it(list);
        while (const C_point *p = it.next())
            result.push_back(*p);
        return result;
    }
    std::vector<C_point> hitPoints() const { return points(hitList); }
    std::vector<C_point> missPoints() const { return points(missList); }
};

C_line_geometry segment(double x1, double y1, double x2, double y2)
{
    return C_line_geometry({x1, y1}, {x2, y2});
}


// Each point lies on the full curve.
void expectOnEllipse(const C_ellipse_geometry &e, const std::vector<C_point> &points,
                     const char *what)
{
    for (const C_point &p : points) {
        // In the ellipse's own frame the centre is the origin and a lies along x, so the equation
        // needs no turn or shift. Arc limits play no part, which lets the same check serve hits
        // and misses.
        const C_point f = e.toFrame(p);
        EXPECT_NEAR(f.x * f.x / (e.a * e.a) + f.y * f.y / (e.b * e.b), 1.0, 1e-9) << what;
    }
}

} // namespace

TEST(IntersectLineLine, TouchingCrossingMissingAndParallel)
{
    {
        Found f;
        intersectLineLine(segment(0, 0, 1, 1), segment(1, 1, 2, 0), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 1);
        EXPECT_EQ(f.misses, 0);
        expectNear(f.hitPoints()[0], {1, 1});
    }
    {
        Found f;
        // The carriers cross at (2, 0), inside the second segment but 1 past the end of the first;
        // a hit needs both.
        intersectLineLine(segment(0, 0, 1, 0), segment(2, -1, 2, 1), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 0);
        EXPECT_EQ(f.misses, 1);
        expectNear(f.missPoints()[0], {2, 0});
    }
    {
        // Collinear overlapping segments give no point.
        Found f;
        intersectLineLine(segment(0, 0, 2, 0), segment(1, 0, 3, 0), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits + f.misses, 0);
        EXPECT_TRUE(f.hitList.isEmpty() && f.missList.isEmpty());
    }
}

TEST(IntersectLineCircle, RangeToleranceAndTangent)
{
    // The span of 7.0 exceeds a full turn, so the segment alone decides between hit and miss.
    const C_arc_geometry circle({0, 0}, 1, 0, 7.0);
    {
        // Ends 1e-6 before the circle: still a hit on that side.
        Found f;
        intersectLineCircle(segment(-0.5, 0, 1 - 1e-6, 0), circle, f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 1);
        EXPECT_EQ(f.misses, 1);
        expectNear(f.hitPoints()[0], {1, 0});
        expectNear(f.missPoints()[0], {-1, 0});
    }
    {
        // Ends 0.001 before the circle, inside it: both crossings are misses.
        Found f;
        intersectLineCircle(segment(-0.5, 0, 0.999, 0), circle, f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 0);
        EXPECT_EQ(f.misses, 2);
    }
    {
        // A steep segment (worked along y) tangent to the circle gives one point.
        Found f;
        // Both solutions fall together here and must be reported once, not twice.
        intersectLineCircle(segment(1, -2, 1, 2), circle, f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 1);
        EXPECT_EQ(f.misses, 0);
        expectNear(f.hitPoints()[0], {1, 0});
    }
}

TEST(IntersectLineCircle, ArcStartIsWidenedEndIsNot)
{
    const double r = 2.0;
    // Returns 1 or 0 for whether the arc takes in angle 0. The segment starts at the centre, so
    // the opposite crossing at (-2, 0) lies behind it and cannot be a hit.
    auto hitsOnArc = [&](double start, double span) {
        // The ray from the centre along +x meets the circle at angle 0.
        Found f;
        intersectLineCircle(segment(0, 0, 5, 0), C_arc_geometry({0, 0}, r, start, span), f.hitList,
                            f.missList, f.hits, f.misses);
        return f.hits;
    };
    EXPECT_EQ(hitsOnArc(0.0, 1.0), 1);                  // exactly at the start
    // As an angle this is 2.5e-6, which on radius 2 is 5e-6 along the circle.
    EXPECT_EQ(hitsOnArc(0.5e-5 / r, 1.0), 1);           // just before the start
    EXPECT_EQ(hitsOnArc(-1.0, 1.0), 1);                 // exactly at the end
    EXPECT_EQ(hitsOnArc(-1.0, 1.0 - 5e-12), 1);         // within the end tolerance
    EXPECT_EQ(hitsOnArc(-1.0, 1.0 - 1e-10), 0);         // beyond the end: no widening there
    EXPECT_EQ(hitsOnArc(0.1, 1.0), 0);                  // well before the start
}

TEST(IntersectCircleCircle, TouchingIdenticalAndCrossing)
{
    const C_arc_geometry unit({0, 0}, 1, 0, 7.0);
    {
        Found f;
        // The distance of 2 equals the sum of the radii, so the two solutions merge into one. The
        // assertion stops the test before an empty vector would be indexed.
        intersectCircleCircle(unit, C_arc_geometry({2, 0}, 1, 0, 7.0), f.hitList, f.missList, f.hits, f.misses);
        ASSERT_EQ(f.hits, 1);
        expectNear(f.hitPoints()[0], {1, 0});
    }
    {
        Found f;
        intersectCircleCircle(unit, unit, f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits + f.misses, 0);
    }
    {
        // Two crossings; the upper half-arc keeps only the upper one as a hit.
        Found f;
        intersectCircleCircle(C_arc_geometry({0, 0}, 1, 0, pi), C_arc_geometry({1, 0}, 1, 0, 7.0),
                              f.hitList, f.missList, f.hits, f.misses);
        ASSERT_EQ(f.hits, 1);
        ASSERT_EQ(f.misses, 1);
        // The centres are 1 apart, so both crossings lie at x = 0.5, with y = sqrt(1 - 0.25) above
        // and below the axis.
        expectNear(f.hitPoints()[0], {0.5, std::sqrt(3) / 2});
        expectNear(f.missPoints()[0], {0.5, -std::sqrt(3) / 2});
    }
}

TEST(IntersectLineEllipse, CrossingsArcsAndTangent)
{
    // After the quarter turn the ellipse reaches from -1 to 3 in x and from -3 to 5 in y.
    C_ellipse_geometry e;
    e.cp.set(1, 1);
    e.a = 4;
    e.b = 2;
    e.ang = pi / 2; // first axis vertical
    e.start = 0;
    e.span = 2 * pi;
    {
        Found f;
        intersectLineEllipse(segment(-5, 1, 5, 1), e, f.hitList, f.missList, f.hits, f.misses);
        ASSERT_EQ(f.hits, 2);
        const auto hits = f.hitPoints();
        EXPECT_NEAR(std::fabs(hits[0].x - 1), 2, 1e-9);
        EXPECT_NEAR(hits[0].x + hits[1].x, 2, 1e-9);
    }
    {
        // Half the ellipse (parameter 0..pi: x <= 1 after the quarter turn) and a short segment.
        C_ellipse_geometry half = e;
        half.span = pi;
        Found f;
        // The point (3, 1) fails twice: it is past the segment's end at x = 0 and outside the half
        // arc.
        intersectLineEllipse(segment(-5, 1, 0, 1), half, f.hitList, f.missList, f.hits, f.misses);
        ASSERT_EQ(f.hits, 1);
        ASSERT_EQ(f.misses, 1);
        expectNear(f.hitPoints()[0], {-1, 1});
        expectNear(f.missPoints()[0], {3, 1});
    }
    {
        Found f;
        intersectLineEllipse(segment(-5, 5, 5, 5), e, f.hitList, f.missList, f.hits, f.misses);
        ASSERT_EQ(f.hits, 1);
        // At a tangent a small rounding error moves the solution by the order of its square root,
        // so the point is less exact than at a plain crossing.
        expectNear(f.hitPoints()[0], {1, 5}, "", 1e-6);
    }
}

TEST(IntersectLineSpline, HitsMissesAndParameters)
{
    // One segment from (0, 0) to (3, 0) that rises and comes back, crossing y = 0.5 twice.
    C_spline_curve s;
    s.points.append({0, 0});
    s.points.append({1, 3});
    s.points.append({1, -3});
    s.points.append({3, 0});
    {
        Found f;
        std::vector<double> parameters;
        // At t = 0.5 the curve stands at y = 0.75 and at both ends at 0, so the line cuts it on
        // either side of the middle. The parameters must run in step with the hits.
        intersectLineSpline(segment(-1, 0.5, 4, 0.5), s, f.hitList, f.missList, f.hits, f.misses, &parameters);
        ASSERT_EQ(f.hits, 2);
        EXPECT_EQ(f.misses, 0);
        ASSERT_EQ(parameters.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(f.hitPoints()[k].y, 0.5, 1e-9);
            expectNear(s.pointAt(0, parameters[k]), f.hitPoints()[k]);
        }
    }
    {
        // The same carrier, but the segment stops short of the curve: misses only, no parameters.
        Found f;
        std::vector<double> parameters;
        intersectLineSpline(segment(10, 0.5, 20, 0.5), s, f.hitList, f.missList, f.hits, f.misses, &parameters);
        EXPECT_EQ(f.hits, 0);
        EXPECT_EQ(f.misses, 2);
        EXPECT_TRUE(parameters.empty());
    }
}

TEST(IntersectDimensionLines, ExtensionAndDimensionLines)
{
    C_dim_record dim;
    dim.p1.set(0, 0);
    dim.p2.set(10, 0);
    dim.hv = 1; // horizontal, offset p2.y - p1.y = 0
    dim.lld = 5;
    dim.type = 3;
    {
        // A horizontal segment at y = 2 crosses both extension lines.
        Found f;
        // The extension lines stand at x = 0 and x = 10 and reach past y = 2 towards the dimension
        // line at y = 5.
        intersectDimensionLines(dim, segment(-1, 2, 11, 2), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 2);
    }
    {
        // A vertical segment at x = 5 meets the dimension line (y = 5) as a hit and the carriers
        // of the extension lines as misses.
        Found f;
        intersectDimensionLines(dim, segment(5, -1, 5, 10), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 1);
        expectNear(f.hitPoints()[0], {5, 5});
    }
    {
        // The first end suppressed: only the second extension line is left.
        dim.sh = 1;
        Found f;
        intersectDimensionLines(dim, segment(-1, 2, 11, 2), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, 1);
        expectNear(f.hitPoints()[0], {10, 2});
        // The blocks share dim, so the flag must be cleared, or the loop below would start with
        // one line already suppressed.
        dim.sh = 0;
    }
    // With 128 set the types become 129, 130 and 132, and the segment that met two lines under
    // type 3 meets none.
    for (int kind : {1, 2, 4}) {
        dim.type = static_cast<uint8_t>(128 | kind);
        Found f;
        intersectDimensionLines(dim, segment(-1, 2, 11, 2), f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits + f.misses, 0) << kind;
    }
}

TEST(ClipLineToBox, CrossingsInOutlineOrderWithinTheSegmentFirst)
{
    const C_box box(0, 0, 10, 10);
    const struct
    {
        const char *name;
        // Taken as the infinite line through both points: (20, 5) to (30, 5) lies wholly outside
        // the box and still yields both crossings. The left side comes before the right, unless
        // only the right crossing falls within the segment, as (10, 5) does in the second row.
        C_line_geometry line;
        C_box box;
        bool found;
        // When found is false these are what the call leaves in the result: the one touched
        // corner, or default points. A caller must go by the return value, not by the ends.
        C_point start, end;
    } cases[] = {
        {"outside the box", segment(20, 5, 30, 5), box, true, {0, 5}, {10, 5}},
        {"crossing within the segment first", segment(5, 5, 20, 5), box, true, {10, 5}, {0, 5}},
        {"diagonal meets each corner twice", segment(1, 1, 2, 2), box, true, {0, 0}, {10, 10}},
        {"touching a corner only", segment(0, 2, 2, 0), C_box(1, 1, 10, 10), false, {1, 1}, {}},
        {"missing the box", segment(0, 20, 10, 21), box, false, {}, {}},
        {"border within the tolerance", segment(-5, 10.0000005, 20, 10.0000005), box, true,
         {0, 10.0000005}, {10, 10.0000005}},
        {"beyond the tolerance", segment(-5, 10.00001, 20, 10.00001), box, false, {}, {}},
        {"all-zero box", segment(-1, -1, 1, 1), C_box(0, 0, 0, 0), false, {}, {}},
        {"points that fix no line", segment(5, 5, 5, 5), box, false, {}, {}},
    };
    for (const auto &c : cases) {
        // The result starts at (7, 7), which no row expects, so an end that the call left
        // unwritten would show.
        C_line_geometry clipped(C_point(7, 7), C_point(7, 7));
        EXPECT_EQ(clipLineToBox(c.line, c.box, clipped), c.found) << c.name;
        expectNear(clipped.p1, c.start);
        expectNear(clipped.p2, c.end);
    }
}

TEST(IntersectEllipseEllipse, CirclesArcsAndEllipses)
{
    struct Case
    {
        const char *what;
        C_ellipse_geometry e1, e2;
        int hits, misses;
    };
    // Spans of 8.0 exceed a full turn, so misses arise only in the quarter-arc row. The last two
    // rows hold a degenerate ellipse and must give no points.
    const Case cases[] = {
        {"concentric circle", C_ellipse_geometry({0, 0}, 10, 3, 0, 0, 8.0), C_ellipse_geometry({0, 0}, 5, 5, 0, 0, 8.0), 4, 0},
        {"circle centred on the first axis", C_ellipse_geometry({0, 0}, 10, 3, 0, 0, 8.0),
         C_ellipse_geometry({4, 0}, 3, 3, 0, 0, 8.0), 4, 0},
        {"circle off the axes", C_ellipse_geometry({1, 2}, 6, 2, 0.3, 0, 8.0), C_ellipse_geometry({3, 3}, 2.5, 2.5, 0, 0, 8.0), 4, 0},
        {"equal ellipses turned by a right angle", C_ellipse_geometry({1, 1}, 4, 2, 0.2, 0, 8.0),
         C_ellipse_geometry({1, 1}, 4, 2, 0.2 + pi / 2, 0, 8.0), 4, 0},
        {"the same with the axes exchanged", C_ellipse_geometry({1, 1}, 4, 2, 0.2, 0, 8.0),
         C_ellipse_geometry({1, 1}, 2, 4, 0.2, 0, 8.0), 4, 0},
        {"apart", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0), C_ellipse_geometry({20, 0}, 4, 2, 1, 0, 8.0), 0, 0},
        {"a quarter arc: one hit", C_ellipse_geometry({1, 1}, 4, 2, 0.2, 0, pi / 2),
         C_ellipse_geometry({1, 1}, 4, 2, 0.2 + pi / 2, 0, 8.0), 1, 3},
        {"second ellipse too flat", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0), C_ellipse_geometry({0, 0}, 5, 1e-6, 0, 0, 8.0), 0, 0},
        {"first ellipse without size", C_ellipse_geometry({0, 0}, 0, 0, 0, 0, 8.0), C_ellipse_geometry({0, 0}, 5, 2, 0, 0, 8.0), 0, 0},
    };
    for (const Case &c : cases) {
        Found f;
        intersectEllipseEllipse(c.e1, c.e2, f.hitList, f.missList, f.hits, f.misses);
        EXPECT_EQ(f.hits, c.hits) << c.what;
        EXPECT_EQ(f.misses, c.misses) << c.what;
        // Misses are checked too, since they are real crossings of the full curves. A row without
        // points skips the check, so zero semi-axes do not reach its divisions.
        for (const std::vector<C_point> &points : {f.hitPoints(), f.missPoints()}) {
            expectOnEllipse(c.e1, points, c.what);
            expectOnEllipse(c.e2, points, c.what);
        }
    }

    // The arc takes part as an ellipse with equal semi-axes.
    Found f;
    intersectArcEllipse(C_arc_geometry({0, 0}, 5, 0, pi), C_ellipse_geometry({0, 0}, 10, 3, 0, 0, 8.0),
                        f.hitList, f.missList, f.hits, f.misses);
    // The circle of radius 5 cuts the ellipse at heights of about 2.72 and -2.72, twice each; the
    // arc from 0 to pi covers only the upper pair.
    EXPECT_EQ(f.hits, 2);
    EXPECT_EQ(f.misses, 2);
    for (const C_point &p : f.hitPoints())
        EXPECT_GT(p.y, 0);
}

namespace {

// The crossings of two full ellipses found independently of the code under test: sign changes
// of the first ellipse's equation along the second, sampled finely and halved down to 1e-13.
std::vector<C_point> crossingsByBisection(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2)
{
    // Negative inside the first ellipse, zero on it and positive outside.
    const auto level = [&](double t) {
        const C_point f = e1.toFrame(e2.pointAt(t));
        return f.x * f.x / (e1.a * e1.a) + f.y * f.y / (e1.b * e1.b) - 1;
    };
    // Two crossings within one step show no change of sign and are not found, nor is a mere touch.
    constexpr int samples = 10000;
    std::vector<C_point> points;
    for (int i = 0; i < samples; ++i) {
        // Computed from i, not summed up, so neighbouring steps share their border value and a
        // crossing there is neither lost nor counted twice.
        double lo = fullTurn * i / samples, hi = fullTurn * (i + 1) / samples;
        const bool below = level(lo) < 0;
        if (below == (level(hi) < 0))
            continue;
        // lo keeps the sign found at the start of the step and hi the other, so the crossing stays
        // between them. Doubles in this range are spaced far closer than 1e-13, so the loop ends.
        while (hi - lo > 1e-13) {
            const double middle = (lo + hi) / 2;
            (level(middle) < 0) == below ? lo = middle : hi = middle;
        }
        points.push_back(e2.pointAt(lo));
    }
    return points;
}

// The distance of a point from the full ellipse, to the first order.
double distanceFrom(const C_ellipse_geometry &e, const C_point &p)
{
    const C_point f = e.toFrame(p);
    const double A = e.a * e.a, B = e.b * e.b;
    // Divides the value of the equation by the length of its gradient. For a = b = 5 and p =
    // (5.001, 0) that is 0.00040004 / 0.40008, about 0.001. At the centre the gradient is 0, so
    // the figure is useful only near the curve.
    return std::fabs(f.x * f.x / A + f.y * f.y / B - 1) / (2 * std::hypot(f.x / A, f.y / B));
}

C_ellipse_geometry fullEllipse(double x, double y, double a, double b, double angle)
{
    return C_ellipse_geometry({x, y}, a, b, angle, 0, fullTurn);
}

} // namespace

TEST(IntersectEllipseEllipse, CrossingsAgreeWithBisectionAlongTheOtherCurve)
{
    struct Pair
    {
        C_ellipse_geometry ellipse;
        C_arc_geometry circle; // a radius of 0 pairs two ellipses
        C_ellipse_geometry other;
    };
    std::vector<Pair> pairs = {
        // Four points 25 to 62 units off both curves were answered, and neither crossing.
        {fullEllipse(2.16821, 1.18455, 3.70393, 0.462112, -2.96608),
         C_arc_geometry({0.0476183, 0.804213}, 2.26916, 0, fullTurn), {}},
    };
    // The fixed seed repeats the sequence, but the distributions and the order in which arguments
    // are evaluated are left to the implementation, so the pairs can differ between compilers.
    std::mt19937 random(48);
    std::uniform_real_distribution<double> size(0.3, 4), place(-3, 3), angle(0, fullTurn);
    for (int i = 0; i < 40; ++i) {
        Pair pair{fullEllipse(place(random), place(random), size(random), size(random),
                              angle(random)),
                  {}, {}};
        if (i % 2 == 0)
            pair.circle = C_arc_geometry({place(random), place(random)}, size(random), 0, fullTurn);
        else
            pair.other = fullEllipse(place(random), place(random), size(random), size(random),
                                     angle(random));
        pairs.push_back(pair);
    }

    int crossings = 0;
    for (const Pair &pair : pairs) {
        // Random radii are at least 0.3, so a generated circle is not mistaken for an ellipse
        // pair.
        const bool withCircle = pair.circle.rad > 0;
        const C_ellipse_geometry other = withCircle ? pair.circle.toEllipse() : pair.other;
        SCOPED_TRACE(testing::Message() << "ellipse at " << pair.ellipse.cp.x << ", "
                                        << pair.ellipse.cp.y << (withCircle ? ", a circle" : ""));
        // The second pass swaps the arguments, which must not change the crossings. The curves are
        // full, so comparing the hits is enough.
        for (int order = 0; order < 2; ++order) {
            Found f;
            if (withCircle && order == 0)
                intersectArcEllipse(pair.circle, pair.ellipse, f.hitList, f.missList, f.hits,
                                    f.misses);
            else if (order == 0)
                intersectEllipseEllipse(pair.ellipse, other, f.hitList, f.missList, f.hits,
                                        f.misses);
            else
                intersectEllipseEllipse(other, pair.ellipse, f.hitList, f.missList, f.hits,
                                        f.misses);
            const std::vector<C_point> found = f.hitPoints();
            const std::vector<C_point> expected = crossingsByBisection(pair.ellipse, other);
            EXPECT_EQ(found.size(), expected.size()) << "order " << order;
            for (const C_point &p : found) {
                EXPECT_LT(distanceFrom(pair.ellipse, p), 1e-9) << p.x << ", " << p.y;
                EXPECT_LT(distanceFrom(other, p), 1e-9) << p.x << ", " << p.y;
                // This bound is wider than 1e-9 because, where curves meet at a shallow angle, a
                // tiny offset lets the point slide much further along them.
                EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                        [&](const C_point &q) { return q.distance(p) < 1e-7; }))
                    << p.x << ", " << p.y;
            }
            crossings += static_cast<int>(expected.size());
        }
    }
    // Without this check, pairs that do not meet would pass with nothing compared. The crossings
    // of a pair count twice, once for each order.
    EXPECT_GT(crossings, 80) << "the table holds crossing pairs";
}

TEST(IntersectEllipseCircleNormal, OnTheAxisAndOffIt)
{
    // Circle r = 5 about the origin and the ellipse (10, 3): x^2 = 16 / 0.91.
    std::vector<C_point> points;
    // Putting y^2 = 25 - x^2 into x^2 / 100 + y^2 / 9 = 1 gives 91 x^2 = 1600. The signs of x and
    // y make four points.
    intersectEllipseCircleNormal(10, 3, C_point(0, 0), 5, points);
    ASSERT_EQ(points.size(), 4u);
    for (const C_point &p : points)
        EXPECT_NEAR(std::fabs(p.x), std::sqrt(16 / 0.91), 1e-9);

    points.clear();
    intersectEllipseCircleNormal(3, 3, C_point(0, 0), 3, points);
    EXPECT_TRUE(points.empty()) << "a circle on a concentric circular ellipse";

    // A circle touching the vertex (10, 0) from outside, off the axis by less than 1e-4.
    points.clear();
    // The curves miss each other by about 4e-10 here, yet at least one point is required, so the
    // touch must be recognised within a tolerance. The loop below would pass on an empty vector,
    // hence the assertion before it.
    intersectEllipseCircleNormal(10, 3, C_point(12, 0.00005), 2, points);
    ASSERT_FALSE(points.empty());
    for (const C_point &p : points)
        EXPECT_NEAR(p.x * p.x / 100 + p.y * p.y / 9, 1.0, 1e-9);
}
