/*
 * Checks the geometry of the ellipse element against answers worked out by hand, by brute-force
 * sampling or by the arc element on the same circle. Each test builds ellipses from centre, two
 * half axes, turn of the long axis, start and sweep, the last two being parameters of the curve
 * rather than polar angles, and then asks or edits them through the element's own calls. A sweep
 * of 8.0 exceeds one turn and stands for a whole ellipse. Results that come back in lists are
 * drained into vectors, checked, and deleted by the test that asked for them.
 */
#include "elements/ellipse.h"

#include "database/group.h"
#include "elements/arc.h"
#include "elements/element_classes.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/point_lists.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;


// The nearest curve point by sampling the parameter finely over the sweep from `from`: what the
// foot must match.
C_point sampledFoot(const C_ellipse_geometry &g, const C_point &p, double from = 0,
                    double sweep = 2 * pi)
{
    // Starting from the first curve point gives the comparisons below a real distance to beat, and
    // it stays the answer if nothing is nearer.
    C_point best = g.pointAt(from);
    double bestT = from;
    const int n = 20000;
    // The bound is inclusive, so both ends of the sweep are sampled; on an arc the nearest point
    // is often an end.
    for (int i = 0; i <= n; ++i) {
        const double t = from + sweep * i / n;
        if (p.squaredDistance(g.pointAt(t)) < p.squaredDistance(best)) {
            best = g.pointAt(t);
            bestT = t;
        }
    }
    // Refines the best sample by trying a step to either side and halving the step. For a full
    // turn the first step is 2 pi / 20000, about 3.1e-4, and 32 passes bring it down to the limit.
    // The two candidates are fixed before the inner loop starts, so an improvement by the first
    // does not shift the second.
    for (double step = sweep / n; step > 1e-13; step /= 2)
        for (double t : {bestT - step, bestT + step}) {
            // Keeps the refinement from sliding past an end of an arc. std::clamp needs its lower
            // bound not above its upper one, so the sweep passed in must not be negative.
            t = std::clamp(t, from, from + sweep);
            if (p.squaredDistance(g.pointAt(t)) < p.squaredDistance(best)) {
                best = g.pointAt(t);
                bestT = t;
            }
        }
    return best;
}

// Whether each point lies on the curve (within 1e-6) and its number.
void expectOnCurve(const C_ellipse_geometry &g, const std::vector<C_point> &points,
                   const std::string &what)
{
    for (const C_point &p : points) {
        // In the ellipse's own frame the axes are x and y, so a point on the curve gives exactly
        // 1: for half axes 4 and 2, (0, 2) gives 0/16 + 4/4. Both half axes must be nonzero. An
        // empty vector passes without a check, which is why callers test the count separately.
        const C_point f = g.toFrame(p);
        EXPECT_NEAR(f.x * f.x / (g.a * g.a) + f.y * f.y / (g.b * g.b), 1.0, 1e-6)
            << what << ' ' << p;
    }
}

// Takes elements off the list until it answers null, so the same list can be filled again
// afterwards. The caller has to delete the pointers. An element of another type becomes a null
// entry, which still counts towards the size.
std::vector<CELLIPSE *> ellipsesOf(C_element_list &list)
{
    std::vector<CELLIPSE *> found;
    while (C_geometric *e = list.get())
        found.push_back(dynamic_cast<CELLIPSE *>(e));
    return found;
}

// Prepares a temporary installation with the geometric elements registered and a small message
// library. The base class is set up first because the rest builds on its installation.
class EllipseGeometryTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        // Each library entry is a number, a tab and the text, closed by a newline.
        writeLib("messages_qt", "200\tNOT THIS ONE\n289\tTOO SMALL\n");
    }
};

// ---- queries ----

TEST_F(EllipseGeometryTest, FootIsTheNearestPointOfTheFullCurve)
{
    // The sweep covers only 0.1 to 0.6, yet the expected feet are sampled over the whole turn:
    // lotPoint and lot ignore the sweep, unlike nearestPoint and distance in the next tests.
    const C_ellipse_geometry g = C_ellipse_geometry({1, -2}, 5, 2, 0.7, 0.1, 0.5);
    CELLIPSE e(g);
    const C_point cases[] = {
        g.pointAt(1.0),          // on the curve
        g.fromFrame({30, -17}),  // far outside, outside the sweep too
        g.fromFrame({1, 0.5}),   // inside
        g.fromFrame({3, 0}),     // on the long axis inside: a double root of the quartic
        g.fromFrame({7, 0}),     // on the long axis outside
        g.fromFrame({0, 1}),     // on the short axis inside
        g.fromFrame({0, -9}),    // on the short axis outside
        g.fromFrame({4.99, 0.01}),
    };
    for (const C_point &p : cases) {
        C_point foot;
        e.lotPoint(foot, p);
        const C_point expected = sampledFoot(g, p);
        // Distances are compared, not positions, because the foot need not be unique. For (3, 0)
        // in the frame two feet mirrored at the long axis are equally near, and either is a right
        // answer. That the foot is on the curve at all is checked separately below.
        EXPECT_NEAR(p.distance(foot), p.distance(expected), 1e-9) << p;
        EXPECT_NEAR(e.lot(p), p.distance(expected), 1e-9) << p;
        expectOnCurve(g, {foot}, "foot");
    }
    // The centre has two nearest points, the ends of the short axis.
    C_point foot;
    e.lotPoint(foot, g.cp);
    // Half the short axis is b = 2; which of the two ends is answered is left open.
    EXPECT_NEAR(foot.distance(g.cp), 2, 1e-12);

    // A circle's foot lies on the ray from the centre.
    CELLIPSE circle(C_ellipse_geometry({0, 0}, 2, 2, 1.0, 0, 8.0));
    // The point is 5 from the centre, so the foot is (3, 4) scaled by 2/5, which is (1.2, 1.6).
    // The turn of 1.0 must not matter on a circle.
    circle.lotPoint(foot, C_point(3, 4));
    EXPECT_NEAR(foot.distance(C_point(1.2, 1.6)), 0, 1e-12);
}

TEST_F(EllipseGeometryTest, NearestPointHonoursTheSweep)
{
    const C_ellipse_geometry g = C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2);
    CELLIPSE quarter(g);
    struct Case
    {
        const char *what;
        C_point p;
        C_point nearest;
    };
    // The quarter runs from (4, 0) to (0, 2) and the answer must stay on it. For (-1, 3) the foot
    // on the whole ellipse has a negative x and lies past the end, so the end (0, 2) is expected
    // instead.
    const Case cases[] = {
        {"in the sweep", C_point(0, 3), C_point(0, 2)},
        {"just beyond the start, the foot would lie on the arc", C_point(5, -0.05), C_point(4, 0)},
        {"beyond the end", C_point(-1, 3), g.pointAt(pi / 2)},
    };
    for (const Case &c : cases) {
        C_point nearest;
        quarter.nearestPoint(nearest, c.p);
        EXPECT_LT(nearest.distance(c.nearest), 1e-9) << c.what;
        EXPECT_NEAR(quarter.distance(c.p), c.p.distance(c.nearest), 1e-9) << c.what;
    }

    C_point characteristic;
    // nearestPoint2 chooses among characteristic points instead of curve points. The focus at
    // sqrt(16 - 4), about 3.464, is some 0.26 away from (3.3, 0.2), while the start (4, 0) is
    // about 0.73 away.
    quarter.nearestPoint2(characteristic, C_point(3.3, 0.2));
    EXPECT_LT(characteristic.distance(C_point(std::sqrt(12.0), 0)), 1e-12) << "a focus";
    // distance2 is the squared distance to that characteristic point; 0.04 is the square of the y
    // difference 0.2.
    EXPECT_NEAR(quarter.distance2(C_point(3.3, 0.2)), std::pow(3.3 - std::sqrt(12.0), 2) + 0.04,
                1e-12);
}

TEST_F(EllipseGeometryTest, NearestPointOfAnArcLiesOnTheArc)
{
    struct Case
    {
        const char *what;
        C_ellipse_geometry arc;
        C_point p;
    };
    // For (3, 0.3) the point's own parameter is atan2(0.3/1, 3/4), about 0.38 and inside the sweep
    // of 0.5, but its foot sits at about 0.68. Testing the point's parameter instead of the foot's
    // would therefore accept a foot off the arc.
    const C_ellipse_geometry narrow({0, 0}, 4, 1, 0, 0, 0.5);
    // Runs from (-4, 0) through (0, -1) to (4, 0). For (0, 0.3) the nearest point is (0, -1) at
    // distance 1.3, in the middle of the sweep, so trying just the foot on the full curve and the
    // two ends would miss it.
    const C_ellipse_geometry lowerHalf({0, 0}, 4, 1, 0, pi, pi);
    const Case cases[] = {
        // The point's own parameter lies in the sweep, its foot's does not.
        {"foot beyond the end", narrow, C_point(3, 0.3)},
        {"foot far beyond the end", narrow, C_point(2, 0.1)},
        // Seen from inside, the foot on the full curve lies on the other half, and the nearest
        // point of the arc is a foot of its own, not an end.
        {"inside, above the lower half", lowerHalf, C_point(0, 0.3)},
        {"inside, off the axis", lowerHalf, C_point(1.5, 0.2)},
    };
    for (const Case &c : cases) {
        CELLIPSE arc(c.arc);
        C_point nearest;
        arc.nearestPoint(nearest, c.p);
        // The sampling is limited to the arc's own sweep here, which is positive in all the cases,
        // as the clamping in sampledFoot needs.
        const C_point expected = sampledFoot(c.arc, c.p, c.arc.start, c.arc.span);
        EXPECT_NEAR(c.p.distance(nearest), c.p.distance(expected), 1e-9) << c.what;
        // The distance alone does not show whether the answered point lies within the sweep.
        EXPECT_TRUE(c.arc.isPointInSpan(nearest)) << c.what;
        EXPECT_NEAR(arc.distance(c.p), c.p.distance(expected), 1e-9) << c.what;
    }
}

TEST_F(EllipseGeometryTest, CircleShapedEllipseAgreesWithTheArcOfTheSameCurve)
{
    CELLIPSE e(C_ellipse_geometry({1, 1}, 3, 3, 1.0, 0.5, 2.0));
    // On a circle the parameter is the angle from the turned axis, so the turn 1.0 plus the start
    // 0.5 gives the arc's start 1.5. The sweep carries over unchanged.
    CARC arc(C_arc_geometry({1, 1}, 3, 1.5, 2.0));
    for (const C_point &p : {C_point(5, 5), C_point(-3, 1), C_point(1.5, 1.2), C_point(1, -4)}) {
        EXPECT_NEAR(e.distance(p), arc.distance(p), 1e-9) << p;
        EXPECT_NEAR(e.distanceSquared(p), arc.distanceSquared(p), 1e-9) << p;
        EXPECT_NEAR(e.distance2(p), arc.distance2(p), 1e-9) << p;
    }
}

TEST_F(EllipseGeometryTest, BoxesLengthFociAndTangentPoints)
{
    struct Case
    {
        const char *what;
        C_ellipse_geometry g;
        C_box display;
        C_box box;
    };
    // The half width of a turned ellipse is sqrt(a² cos² + b² sin²), here sqrt(2.5) or about 1.58.
    // At 45 degrees the half height is the same, so h serves for both directions.
    const double h = std::sqrt(4 * 0.5 + 1 * 0.5); // half width of the ellipse (2, 1) at 45 degrees
    // The display box encloses the curve alone, the other box takes in the centre as well. The two
    // differ in the third case: the arc from 45 to 135 degrees has its lowest points at y =
    // sqrt(0.5), but the centre pulls the second box down to y = 0.
    const Case cases[] = {
        {"first quarter", C_ellipse_geometry({1, 1}, 2, 1, 0, 0, pi / 2), C_box(1, 1, 3, 2), C_box(1, 1, 3, 2)},
        {"second quarter", C_ellipse_geometry({0, 0}, 2, 1, 0, pi / 2, pi / 2),
         C_box(-2, 0, 0, 1), C_box(-2, 0, 0, 1)},
        {"arc away from the centre", C_ellipse_geometry({0, 0}, 2, 1, 0, pi / 4, pi / 2),
         C_box(-std::sqrt(2.0), std::sqrt(0.5), std::sqrt(2.0), 1), C_box(-std::sqrt(2.0), 0, std::sqrt(2.0), 1)},
        {"turned full ellipse", C_ellipse_geometry({0, 0}, 2, 1, pi / 4, 0, 8.0), C_box(-h, -h, h, h), C_box(-h, -h, h, h)},
    };
    for (const Case &c : cases) {
        CELLIPSE e(c.g);
        C_box display, box;
        e.getBoxForDisplay(display);
        e.getBox(box);
        for (const auto &[got, want] : {std::pair{display, c.display}, {box, c.box}}) {
            EXPECT_NEAR(got.min.x, want.min.x, 1e-12) << c.what;
            EXPECT_NEAR(got.min.y, want.min.y, 1e-12) << c.what;
            EXPECT_NEAR(got.max.x, want.max.x, 1e-12) << c.what;
            EXPECT_NEAR(got.max.y, want.max.y, 1e-12) << c.what;
        }
    }
    EXPECT_EQ(CELLIPSE(C_ellipse_geometry({0, 0}, 2, 1, 4.0, 0, 8.0)).getGeometry().ang, 4.0)
        << "asking for the box leaves the stored angle";

    // The expected length is the sweep times the mean half axis, 2 pi * 1.5 = 3 pi or about 9.42,
    // and not the true circumference of about 9.69. The sweep of 8.0 counts as one turn.
    EXPECT_NEAR(CELLIPSE(C_ellipse_geometry({0, 0}, 2, 1, 0, 0, 8.0)).getLength(), 3 * pi, 1e-9);
    // A clockwise sweep still has a positive length: pi * 1.5.
    EXPECT_NEAR(CELLIPSE(C_ellipse_geometry({0, 0}, 2, 1, 0, 0, -pi)).getLength(), 1.5 * pi, 1e-9);

    C_point p, q;
    // The foci lie sqrt(25 - 9) = 4 from the centre along the longer axis, the one on the positive
    // side first.
    CELLIPSE(C_ellipse_geometry({1, 1}, 5, 3, 0, 0, 8.0)).getFoci(p, q);
    EXPECT_LT(p.distance(C_point(5, 1)), 1e-12);
    EXPECT_LT(q.distance(C_point(-3, 1)), 1e-12);
    // With b the longer half axis the foci move to the second axis, so the code may not assume
    // that a is the larger one.
    CELLIPSE(C_ellipse_geometry({1, 1}, 3, 5, 0, 0, 8.0)).getFoci(p, q);
    EXPECT_LT(p.distance(C_point(1, 5)), 1e-12);
    EXPECT_LT(q.distance(C_point(1, -3)), 1e-12);

    // The tangent at each point runs in the direction asked for.
    CELLIPSE turned(C_ellipse_geometry({1, 2}, 4, 1, 2.5, 0, 8.0));
    // The last direction is parallel to the short axis of an ellipse turned by 2.5, so its tangent
    // points are the ends of the long axis.
    for (double direction : {0.0, 0.3, pi / 2, 2.0, pi, 4.0, 3 * pi / 2 + 2.5}) {
        turned.tangentPoints(direction, p, q);
        for (const C_point &r : {p, q}) {
            const double t = turned.getGeometry().parameterOf(r);
            // Estimates the tangent by a central difference over the parameter, independently of
            // the formula under test.
            const C_point tangent = turned.getGeometry().pointAt(t + 1e-6) - turned.getGeometry().pointAt(t - 1e-6);
            // The sine of the angle difference vanishes for opposite directions too, so the
            // tangent may run either way along the line asked for.
            EXPECT_NEAR(std::sin(std::atan2(tangent.y, tangent.x) - direction), 0, 1e-6) << direction;
        }
        EXPECT_LT(((p + q) * 0.5).distance(C_point(1, 2)), 1e-9) << "opposite points";
    }
}

TEST_F(EllipseGeometryTest, SectionEndsAndCharacteristicPoints)
{
    CELLIPSE small(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2));
    CELLIPSE large(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 3 * pi / 2));
    struct Case
    {
        C_point p;
        bool inSmall, inLarge;
    };
    // The chord of the quarter is x/4 + y/2 = 1. (2.5, 1.2) gives 1.225 and lies beyond it, while
    // its ellipse value of about 0.75 is below 1, so it is in the section. (0.5, 0.5) gives 0.375
    // and falls on the centre side.
    const Case cases[] = {
        {C_point(2.5, 1.2), true, true},   // between the chord of the quarter and its arc
        {C_point(0.5, 0.5), false, true},  // on the centre side of the chord
        {C_point(2.5, -1.2), false, false}, // in the ellipse beyond the large arc's chord
        {C_point(5, 5), false, false},     // outside the ellipse
    };
    for (const Case &c : cases) {
        EXPECT_EQ(small.insideSection(c.p), c.inSmall) << c.p;
        EXPECT_EQ(large.insideSection(c.p), c.inLarge) << c.p;
    }
    // A whole ellipse has no chord, so any point inside the curve should count.
    EXPECT_TRUE(CELLIPSE(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0)).insideSection(C_point(1, 1)));

    C_point out;
    small.getOppositePoint(out, C_point(4, 0));
    EXPECT_LT(out.distance(C_point(0, 2)), 1e-12);
    // A point that is neither end is answered with the start; the form without an output point,
    // used below, tells the two situations apart.
    small.getOppositePoint(out, C_point(1, 1));
    EXPECT_EQ(out, C_point(4, 0));
    EXPECT_TRUE(small.getOppositePoint(C_point(0, 2)));
    EXPECT_FALSE(small.getOppositePoint(C_point(1, 1)));

    // The direction point lies slightly inside the arc from the end given: pi/256 in parameter,
    // which is 1/128 of this quarter's sweep.
    small.getDirPoint(out, C_point(4, 0));
    EXPECT_LT(out.distance(small.getGeometry().pointAt(pi / 256)), 1e-12);
    small.getDirPoint(out, C_point(9, 9)); // neither end: next to the end
    EXPECT_LT(out.distance(small.getGeometry().pointAt(pi / 2 - pi / 256)), 1e-12);

    // The significant point is the middle of the sweep in parameter, here about (2.83, 1.41), not
    // the middle by arc length.
    small.significantPoint(out);
    EXPECT_LT(out.distance(small.getGeometry().pointAt(pi / 4)), 1e-12);
    // The centre is answered as 1 and an end as 0.
    EXPECT_EQ(small.whichPoint(C_point(0, 0)), 1);
    EXPECT_EQ(small.whichPoint(C_point(4, 0)), 0);

    C_recording_display display;
    // An arc marks its centre, start and end, a whole ellipse only its centre, which makes four
    // crosses in this order.
    small.markPoints(&display);
    CELLIPSE(C_ellipse_geometry({1, 1}, 4, 2, 0, 0, 8.0)).markPoints(&display);
    EXPECT_EQ(display.lines, (std::vector<std::string>{"markerCross 0 0 mode 0", "markerCross 4 0 mode 0",
                                                        "markerCross 0 2 mode 0", "markerCross 1 1 mode 0"}));
}

TEST_F(EllipseGeometryTest, DimensionMeasuresBetweenTheTangentsOfItsDirection)
{
    CELLIPSE e(C_ellipse_geometry({1, 1}, 4, 2, 0, 0, 8.0));
    struct Case
    {
        const char *what;
        int8_t hv;
        C_point pick;
        double angle;
        C_point p1, p2;
        int8_t hvAfter;
    };
    // The measured points are where tangents of the resulting angle touch the ellipse, so pi / 2
    // gives the leftmost and rightmost points. In the third case the pick point is straight below
    // the centre, and that direction is brought back by half a turn to pi / 2. The values 0x01 and
    // 0x12 are used up and leave hv at 0, whereas 0x40 remains.
    const Case cases[] = {
        {"vertical tangents", 0x01, C_point(9, 9), pi / 2, C_point(-3, 1), C_point(5, 1), 0},
        {"horizontal tangents", 0x12, C_point(9, 9), pi, C_point(1, -1), C_point(1, 3), 0},
        {"towards the pick point, beyond a half turn", 0x40, C_point(1, -5), pi / 2, C_point(-3, 1),
         C_point(5, 1), 0x40},
    };
    for (const Case &c : cases) {
        C_dim_record record;
        // The high bit of the type has to survive while the low bits are replaced: 0x85 goes in
        // and 0x80 | 32 comes out.
        record.type = 0x85;
        record.hv = c.hv;
        e.dimension(record, c.pick, 0);
        EXPECT_EQ(record.type, 0x80 | 32) << c.what;
        EXPECT_EQ(record.hv, c.hvAfter) << c.what;
        EXPECT_NEAR(record.angle, c.angle, 1e-12) << c.what;
        EXPECT_LT(record.p1.distance(c.p1), 1e-12) << c.what;
        EXPECT_LT(record.p2.distance(c.p2), 1e-12) << c.what;
        // A dimension of a single ellipse names that ellipse as both of its elements.
        EXPECT_EQ(record.e1, &e) << c.what;
        EXPECT_EQ(record.e2, &e) << c.what;
        EXPECT_EQ(record.intersection, C_point(1, 1)) << c.what;
    }

    // After the ellipse moved, the dimension follows it in its own direction.
    C_dim_record record;
    record.hv = 0x01;
    e.dimension(record, C_point(0, 0), 0);
    C_matrix up;
    up.setTranslation(C_point(0, 10));
    e.transform(up);
    // dimension has cleared hv by now, so modifyDim must work from what the record holds already.
    // The centre moves from (1, 1) to (1, 11), and the points move up by 10 with it.
    e.modifyDim(record, C_point(0, 0), 0);
    EXPECT_LT(record.p1.distance(C_point(-3, 11)), 1e-12);
    EXPECT_LT(record.p2.distance(C_point(5, 11)), 1e-12);
    C_dim_record other;
    CLINE line(C_point(0, 0), C_point(1, 0));
    // Here the ellipse is just one of two elements, so modifyDim sets only its own side to the
    // centre and no tangent points.
    other.e1 = &e;
    other.e2 = &line;
    other.type = 64;
    e.modifyDim(other, C_point(0, 0), 0);
    EXPECT_EQ(other.p1, C_point(1, 11)) << "the centre of a centre distance";
}

// ---- intersections ----

TEST_F(EllipseGeometryTest, ElementIntersectionsByTheOtherKind)
{
    CELLIPSE e(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0));
    CLINE line(C_point(-10, 1), C_point(10, 1));
    CLINE shortLine(C_point(0, 1), C_point(10, 1));
    CARC arc(C_arc_geometry({4, 0}, 1, 0, 8.0));
    CARC halfArc(C_arc_geometry({4, 0}, 1, pi / 2, pi));
    CELLIPSE turned(C_ellipse_geometry({0, 0}, 4, 2, pi / 2, 0, 8.0));
    C_test_element text("T", 14);
    struct Case
    {
        const char *what;
        C_geometric *other;
        int hits, misses;
    };
    // A miss is a crossing with the extended element outside its real extent. The line y = 1 meets
    // the ellipse at x = ±3.46; the short line starts at x = 0, so the left crossing becomes a
    // miss. The turned ellipse crosses where x² = y² = 3.2, at four points.
    const Case cases[] = {
        {"line", &line, 2, 0},
        {"line ending inside", &shortLine, 1, 1},
        {"circle", &arc, 2, 0},
        {"arc", &halfArc, 2, 0},
        {"ellipse", &turned, 4, 0},
        {"text", &text, 0, 0},
    };
    for (const Case &c : cases) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        e.intersections(c.other, hits, misses, hitCount, missCount);
        EXPECT_EQ(hitCount, c.hits) << c.what;
        EXPECT_EQ(missCount, c.misses) << c.what;
        const std::vector<C_point> points = pointsOf(hits);
        expectOnCurve(e.getGeometry(), points, c.what);
        pointsOf(misses);
    }

    // The line and the arc now find the ellipse too.
    for (C_geometric *curve : {static_cast<C_geometric *>(&line), static_cast<C_geometric *>(&arc)}) {
        C_point_list hits, misses;
        int hitCount = 0, missCount = 0;
        curve->intersections(&e, hits, misses, hitCount, missCount);
        EXPECT_EQ(hitCount, 2);
        expectOnCurve(e.getGeometry(), pointsOf(hits), "from the other side");
        pointsOf(misses);
    }
}

TEST_F(EllipseGeometryTest, IntersectWith2AddsEndsLyingOnTheOtherEllipse)
{
    // An arc of a circle-shaped ellipse that ends on the ellipse (4, 2) at (0, 2), from outside.
    CELLIPSE full(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0));
    // Runs from (0, 6) through (-2, 4) to (0, 2), so its end just touches the top of the other
    // ellipse.
    CELLIPSE touching(C_ellipse_geometry({0, 4}, 2, 2, 0, pi / 2, pi));
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    touching.intersections(&full, hits, misses, hitCount, missCount);
    // The plain count is kept as a base, so the check below concerns the added end alone, whatever
    // the plain routine makes of the touching point.
    const int crossings = hitCount;
    pointsOf(hits);
    pointsOf(misses);
    hitCount = missCount = 0;
    touching.intersectWith2(&full, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, crossings + 1);
    const std::vector<C_point> points = pointsOf(hits);
    // The end is appended behind the ordinary crossings.
    EXPECT_LT(points.back().distance(C_point(0, 2)), 1e-12);
    pointsOf(misses);
}

TEST_F(EllipseGeometryTest, PolylineIntersectionsAddToTheCounts)
{
    CELLIPSE e(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0));
    const auto polyline = [](std::initializer_list<C_point> points) {
        auto *list = new C_point_list;
        for (const C_point &p : points)
            list->append(new C_point(p));
        // The deleter frees the points allocated above before it frees the list that holds them.
        return std::unique_ptr<C_point_list, void (*)(C_point_list *)>(list, [](C_point_list *l) {
            l->deleteAll();
            delete l;
        });
    };
    // A square whose left edge alone crosses the ellipse, twice.
    const auto closed = polyline({{-3, -3}, {5, -3}, {5, 3}, {-3, 3}, {-3, -3}});
    const auto open = polyline({{-3, -3}, {5, -3}, {5, 3}, {-3, 3}});
    C_point_list hits, misses;
    // Starting from 5 shows that the crossings are added to the count and do not replace it: the
    // edge x = -3 is crossed at y = ±1.32, which makes 7.
    int hitCount = 5, missCount = 0;
    e.intersectPointList(*closed, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 7);
    pointsOf(hits);
    pointsOf(misses);
    hitCount = missCount = 0;
    // Without the repeated first point the left edge does not exist, and the other three edges
    // pass outside the ellipse.
    e.intersectPointList(*open, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 0) << "no closing edge";
    pointsOf(hits);
    pointsOf(misses);
}

// ---- transformations ----

TEST_F(EllipseGeometryTest, TransformFindsThePrincipalAxesOfTheImage)
{
    C_matrix stretchX, stretchY, mirror, shear;
    stretchX.setScale(2, 1);
    stretchY.setScale(1, 2);
    mirror.setMirror('M');
    shear.setRows(1, 0.7, 3, 0.2, 1, -1);

    CELLIPSE circle(C_ellipse_geometry({1, 1}, 1, 1, 0, 0, 8.0));
    circle.transform(stretchX);
    const C_ellipse_geometry &g = circle.getGeometry();
    EXPECT_EQ(g.cp, C_point(2, 1));
    EXPECT_NEAR(g.a, 2, 1e-12);
    EXPECT_NEAR(g.b, 1, 1e-12);
    // The sine accepts a turn of 0 as well as pi, since both describe the same axis.
    EXPECT_NEAR(std::sin(g.ang), 0, 1e-12);
    // A whole ellipse keeps its sweep value as it was, so it is still recognised as whole.
    EXPECT_EQ(g.span, 8.0);

    // A mirrored arc runs from the image of its start to the image of its end, clockwise.
    const C_ellipse_geometry arcGeometry = C_ellipse_geometry({1, 2}, 3, 1, 0.3, 0.2, 1.0);
    CELLIPSE arc(arcGeometry);
    arc.transform(mirror);
    // Mirroring reverses the sense of rotation, which is stored as a negative sweep; the ends keep
    // their roles.
    EXPECT_LT(arc.getGeometry().span, 0);
    C_point s, e;
    arc.getStartPoint(s);
    arc.getEndPoint(e);
    EXPECT_LT(s.distance(mirror.transform(arcGeometry.pointAt(0.2))), 1e-9);
    EXPECT_LT(e.distance(mirror.transform(arcGeometry.pointAt(1.2))), 1e-9);

    // A shear of an arc of a circle-shaped ellipse: every image point lies on the new curve.
    const C_ellipse_geometry round = C_ellipse_geometry({-1, 2}, 2, 2, 0.4, 1.0, 2.0);
    CELLIPSE sheared(round);
    sheared.transform(shear);
    std::vector<C_point> images;
    // Steps of 0.25 are exact in binary, so the last image belongs to parameter 3.0 exactly, which
    // is the arc's end and is used as such below.
    for (double t = 1.0; t <= 3.0; t += 0.25)
        images.push_back(shear.transform(round.pointAt(t)));
    expectOnCurve(sheared.getGeometry(), images, "shear");
    sheared.getStartPoint(s);
    sheared.getEndPoint(e);
    EXPECT_LT(s.distance(images.front()), 1e-9);
    EXPECT_LT(e.distance(images.back()), 1e-9);
    // The shear has the determinant 1 - 0.7 * 0.2 = 0.86, which is positive, so the sense of
    // rotation stays.
    EXPECT_GT(sheared.getGeometry().span, 0);

    // Transformed copies: a nearly circular image is a circular arc with the attributes.
    CELLIPSE flat(C_attributes{6, 0, 3, 2, 1.0}, C_ellipse_geometry({0, 0}, 2, 1, 0, 0.5, 1.0));
    std::unique_ptr<C_geometric> copied(flat.transformedCopy(stretchY));
    // The type is asserted before the static_cast, which would not notice a wrong class by itself.
    ASSERT_EQ(copied->type(), CARC::typeCode);
    const C_arc_geometry &circular = static_cast<CARC *>(copied.get())->getGeometry();
    EXPECT_NEAR(circular.rad, 2, 1e-12);
    EXPECT_NEAR(circular.span, 1.0, 1e-12);
    EXPECT_LT(C_point().setPolar(circular.cp, circular.rad, circular.start)
                  .distance(stretchY.transform(flat.getGeometry().pointAt(0.5))),
              1e-9);
    EXPECT_EQ(static_cast<CARC *>(copied.get())->getColor(), 6);
    copied.reset(flat.transformedCopy2(stretchX));
    ASSERT_EQ(copied->type(), CELLIPSE::typeCode);
    EXPECT_NEAR(static_cast<CELLIPSE *>(copied.get())->getGeometry().a, 4, 1e-12);
    EXPECT_EQ(flat.getGeometry().a, 2) << "the source stays";
}

TEST_F(EllipseGeometryTest, ArcsUnderAnUnevenScaleBecomeEllipticArcs)
{
    C_matrix stretch;
    stretch.setScale(2, 1);
    // The quarter runs from (2, 1) to (1, 2); doubling x moves these ends to (4, 1) and (2, 2).
    CARC arc(C_arc_geometry({1, 1}, 1, 0, pi / 2));
    std::unique_ptr<C_geometric> copied(arc.transformedCopy(stretch));
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->type(), CELLIPSE::typeCode);
    auto *image = static_cast<CELLIPSE *>(copied.get());
    C_point s, e;
    image->getStartPoint(s);
    image->getEndPoint(e);
    EXPECT_LT(s.distance(C_point(4, 1)), 1e-12);
    EXPECT_LT(e.distance(C_point(2, 2)), 1e-12);
    EXPECT_EQ(image->getPen(), arc.getPen());
}

// A member that answers no transformed copy.
class C_uncopied_element : public C_test_element
{
public:
    using C_test_element::C_test_element;
    // Answers null for a plain copy, yet the group test below still expects this member, of type
    // 14, in the transformed group.
    C_geometric *copy() override { return nullptr; }
};

TEST_F(EllipseGeometryTest, GroupCopyUnderAnUnevenScaleKeepsEveryMember)
{
    C_group group;
    auto *line = new CLINE(C_point(0, 0), C_point(1, 0));
    auto *arc = new CARC(C_arc_geometry({0, 0}, 1, 0, pi));
    auto *text = new C_uncopied_element("T", 14);
    for (C_geometric *member : {static_cast<C_geometric *>(line), static_cast<C_geometric *>(arc),
                                static_cast<C_geometric *>(text)})
        member->link(&group);
    C_matrix stretch;
    stretch.setScale(2, 1);
    C_element_list sources, copies;
    std::unique_ptr<C_geometric> result(group.transformedCopyBy(stretch, sources, copies));
    std::vector<int> types;
    C_group_iterator members(static_cast<C_group *>(result.get()));
    while (C_geometric *member = members.next())
        types.push_back(member->type());
    // The members come out in the order they were linked, with the arc replaced by an ellipse
    // because the scale is uneven.
    EXPECT_EQ(types, (std::vector<int>{CLINE::typeCode, CELLIPSE::typeCode, 14}));
}

// ---- editing ----

TEST_F(EllipseGeometryTest, TrimMovesTheNearerEndToTheRayTowardsTheTarget)
{
    struct Case
    {
        const char *what;
        C_point pick, target;
        double start, span;
    };
    // The new end is the target's parameter, atan2(y/b, x/a), and the target need not lie on the
    // curve. (4, -2) gives -pi/4, stored as 7 pi / 4, and the sweep up to the fixed end at pi / 2
    // is then 3 pi / 4. (1, 0.5) gives pi / 4.
    const Case cases[] = {
        {"end moves out", C_point(0, 2), C_point(-4, 4), 0, std::atan2(4, -2)},
        {"start moves back", C_point(4, 0), C_point(4, -2), 7 * pi / 4, 3 * pi / 4},
        {"target on the centre side", C_point(0, 2), C_point(1, 0.5), 0, pi / 4},
    };
    for (const Case &c : cases) {
        CELLIPSE quarter(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2));
        quarter.trimTo(c.pick, c.target);
        EXPECT_NEAR(quarter.getGeometry().start, c.start, 1e-9) << c.what;
        EXPECT_NEAR(quarter.getGeometry().span, c.span, 1e-9) << c.what;
    }
}

TEST_F(EllipseGeometryTest, ChangeLengthWorksInPolarAnglesOfTheFrame)
{
    settings().setAngleUnit(360);
    struct Case
    {
        const char *what;
        int absolute, both;
        double value; // degrees
        C_point p;
        double f1, f2; // polar angles of the ends afterwards, degrees
    };
    // The quarter spans 0 to 90 degrees. A total of 60 about the middle 45 gives 15 to 75; a
    // relative 30 at both ends adds 30 to each, giving -30 to 120. Otherwise the end nearer to the
    // point moves.
    const Case cases[] = {
        {"absolute and symmetric: about the old middle", 1, 1, 60, C_point(4, 0), 15, 75},
        {"absolute, the far end stays", 1, 0, 60, C_point(4, 0), 30, 90},
        {"symmetric", 0, 1, 30, C_point(4, 0), -30, 120},
        {"the nearer end moves", 0, 0, 30, C_point(0, 2), 0, 120},
    };
    for (const Case &c : cases) {
        CELLIPSE quarter(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2));
        quarter.changeLength(c.p, c.value, c.absolute, c.both);
        C_point s, e;
        quarter.getStartPoint(s);
        quarter.getEndPoint(e);
        // The remainder removes whole turns, so -30 and 330 degrees compare as equal. The polar
        // angle comes from the end point because it differs from the parameter: 45 degrees here is
        // a parameter of about 63.4 degrees.
        EXPECT_NEAR(std::remainder(std::atan2(s.y, s.x) - c.f1 * pi / 180, 2 * pi), 0, 1e-9) << c.what;
        EXPECT_NEAR(std::remainder(std::atan2(e.y, e.x) - c.f2 * pi / 180, 2 * pi), 0, 1e-9) << c.what;
    }
}

// A whole ellipse has its ends at one point: lengthened it stays whole, shortened or set to a
// total it opens by that angle. A sweep grown past a turn closes the ellipse.
TEST_F(EllipseGeometryTest, ChangeLengthKeepsAWholeEllipseWholeWhenItGrows)
{
    settings().setAngleUnit(360);
    struct Case
    {
        const char *what;
        double span;
        int absolute, both;
        double value; // degrees
        double sweep; // degrees of polar angle afterwards
    };
    // Growing is capped at one turn: 270 degrees with 60 more at each end would be 390 and closes
    // to 360.
    const Case cases[] = {
        {"whole, lengthened at one end", 2 * pi, 0, 0, 10, 360},
        {"whole, lengthened at both ends", 2 * pi, 0, 1, 10, 360},
        {"whole, shortened", 2 * pi, 0, 0, -30, 330},
        {"whole, set to a total", 2 * pi, 1, 0, 90, 90},
        {"three quarters grown past a turn", 3 * pi / 2, 0, 1, 60, 360},
    };
    for (const Case &c : cases) {
        CELLIPSE ellipse(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, c.span));
        ellipse.changeLength(C_point(4, 0), c.value, c.absolute, c.both);
        const C_ellipse_geometry &g = ellipse.getGeometry();
        double sweep = g.span;
        // A whole ellipse has coinciding ends, whose angle difference would be 0 instead of a
        // turn, so its sweep is taken directly. For an open arc the stored sweep is in parameter
        // and the polar one must be measured from the ends.
        if (!isFullSpan(g.span)) {
            C_point s, e;
            ellipse.getStartPoint(s);
            ellipse.getEndPoint(e);
            sweep = std::atan2(e.y, e.x) - std::atan2(s.y, s.x);
            // atan2 jumps at half a turn, so a difference that is not positive needs one turn
            // added.
            if (sweep <= 0)
                sweep += 2 * pi;
        }
        EXPECT_NEAR(sweep, c.sweep * pi / 180, 1e-9) << c.what;
    }
}

TEST_F(EllipseGeometryTest, SplittingAtCuttingElements)
{
    CLINE cutter(C_point(1, -5), C_point(1, 5));
    CLINE horizontal(C_point(0, 1), C_point(10, 1));
    CLINE missing(C_point(10, -5), C_point(10, 5));
    struct Case
    {
        const char *what;
        C_ellipse_geometry g;
        C_geometric *cutter;
        size_t pieces;
    };
    // Two crossings cut a closed curve into two pieces but an open arc into three. A cutter that
    // misses still yields one piece, a copy of the whole.
    const Case cases[] = {
        {"full ellipse, two crossings", C_ellipse_geometry({0, 0}, 4, 2, 0.3, 0, 8.0), &cutter, 2},
        {"arc, one crossing", C_ellipse_geometry({0, 0}, 4, 2, 0, -pi / 2, pi), &horizontal, 2},
        {"arc, two crossings", C_ellipse_geometry({0, 0}, 4, 2, 0, -pi / 2, pi), &cutter, 3},
        {"arc, cutter misses", C_ellipse_geometry({0, 0}, 4, 2, 0, -pi / 2, pi), &missing, 1},
        {"full ellipse, cutter misses", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0), &missing, 1},
    };
    for (const Case &c : cases) {
        CELLIPSE e(C_attributes{5, 0, 2, 3, 1.0}, c.g);
        C_element_list cutters, out;
        cutters.append(c.cutter);
        e.appendPieces(cutters, out);
        // The cutters are local objects shared by several cases, so the list only lets go of them
        // and must not delete them.
        cutters.clear();
        const std::vector<CELLIPSE *> pieces = ellipsesOf(out);
        ASSERT_EQ(pieces.size(), c.pieces) << c.what;
        double total = 0;
        for (CELLIPSE *piece : pieces) {
            EXPECT_EQ(piece->getColor(), 5) << c.what;
            EXPECT_GE(piece->getGeometry().span, 0) << c.what;
            total += piece->getGeometry().span;
        }
        // The pieces together cover the original sweep without gap or overlap; a sweep of 8.0
        // counts as one turn.
        EXPECT_NEAR(total, std::min(std::fabs(c.g.span), 2 * pi), 1e-9) << c.what;
        // Consecutive pieces join.
        for (size_t i = 1; i < pieces.size(); ++i) {
            C_point end, start;
            pieces[i - 1]->getEndPoint(end);
            pieces[i]->getStartPoint(start);
            EXPECT_LT(end.distance(start), 1e-9) << c.what;
        }
        for (CELLIPSE *piece : pieces)
            delete piece;
    }

    // Two crossings closer than 0.0015 / a in angle count as one.
    CELLIPSE full(C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0));
    // Near (4, 0) these lines cross at the parameters 0.00005 and 0.0001, closer than 0.0015 / 4 =
    // 0.000375. The four crossings therefore merge into two, one on each side, and no sliver is
    // made.
    CLINE near1(C_point(-5, 0.0001), C_point(5, 0.0001));
    CLINE near2(C_point(-5, 0.0002), C_point(5, 0.0002));
    C_element_list cutters, out;
    cutters.append(&near1);
    cutters.append(&near2);
    full.appendPieces(cutters, out);
    cutters.clear();
    const std::vector<CELLIPSE *> pieces = ellipsesOf(out);
    EXPECT_EQ(pieces.size(), 2u);
    for (CELLIPSE *piece : pieces)
        delete piece;
}

TEST_F(EllipseGeometryTest, RemainderDivisionOffsetAndArcApproximation)
{
    const C_ellipse_geometry fullGeometry = C_ellipse_geometry({1, 1}, 4, 2, 0.5, 0, 8.0);
    CELLIPSE full(fullGeometry);
    CELLIPSE piece(C_ellipse_geometry({1, 1}, 4, 2, 0.5, 1.0, 2.0));
    C_element_list out;
    // appendCopy2 adds what is left of the ellipse once the piece is taken away: the piece covers
    // 1.0 to 3.0, so the rest starts at 3.0 and runs the remaining 2 pi - 2.
    full.appendCopy2(&piece, out);
    std::vector<CELLIPSE *> rest = ellipsesOf(out);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_NEAR(rest[0]->getGeometry().start, 3.0, 1e-12);
    EXPECT_NEAR(rest[0]->getGeometry().span, 2 * pi - 2.0, 1e-12);
    delete rest[0];

    CELLIPSE arc(C_ellipse_geometry({1, 1}, 4, 2, 0.5, 1.0, 3.0));
    CELLIPSE head(C_ellipse_geometry({1, 1}, 4, 2, 0.5, 1.0, 1.0));
    // The head shares the arc's start, so there is no empty piece in front, just the part from 2.0
    // to 4.0.
    arc.appendCopy2(&head, out);
    rest = ellipsesOf(out);
    ASSERT_EQ(rest.size(), 1u) << "only the tail";
    EXPECT_NEAR(rest[0]->getGeometry().start, 2.0, 1e-12);
    EXPECT_NEAR(rest[0]->getGeometry().span, 2.0, 1e-12);
    delete rest[0];
    // Taking away the whole leaves nothing, not an ellipse of zero sweep.
    full.appendCopy2(&full, out);
    EXPECT_TRUE(out.isEmpty());

    full.divideNParts(4, out);
    const std::vector<CELLIPSE *> parts = ellipsesOf(out);
    ASSERT_EQ(parts.size(), 4u);
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(parts[i]->getGeometry().start, i * pi / 2, 1e-12);
        EXPECT_NEAR(parts[i]->getGeometry().span, pi / 2, 1e-12);
        delete parts[i];
    }

    settings().setOffsetDistance(1.0);
    // The offset changes both half axes by the distance, and the side of the point picks the sign:
    // outside gives 5 and 3, inside 3 and 1.
    std::unique_ptr<C_geometric> outer(full.compute_parallele(C_point(20, 20)));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(static_cast<CELLIPSE *>(outer.get())->getGeometry().a, 5);
    EXPECT_EQ(static_cast<CELLIPSE *>(outer.get())->getGeometry().b, 3);
    std::unique_ptr<C_geometric> inner(full.compute_parallele(C_point(1.5, 1)));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(static_cast<CELLIPSE *>(inner.get())->getGeometry().b, 1);
    settings().setOffsetDistance(3.0);
    // An inward offset of 3 would make b = 2 - 3 = -1, so no element is answered.
    EXPECT_EQ(full.compute_parallele(C_point(1.5, 1)), nullptr) << "b would be negative";

    // Nine arcs a quarter: 36 arcs whose ends lie at every 10 degrees of parameter.
    full.approximateByArcs(9, out);
    std::vector<CARC *> arcs;
    while (C_geometric *made = out.get())
        arcs.push_back(static_cast<CARC *>(made));
    ASSERT_EQ(arcs.size(), 36u);
    for (size_t i = 0; i < arcs.size(); ++i) {
        // The arcs are joined end to end with their ends exactly on the ellipse; only the
        // stretches between are approximate.
        EXPECT_LT(arcs[i]->startPoint().distance(fullGeometry.pointAt(i * pi / 18)), 1e-9) << i;
        EXPECT_LT(arcs[i]->endPoint().distance(fullGeometry.pointAt((i + 1) * pi / 18)), 1e-9) << i;
        delete arcs[i];
    }
    // A flat ellipse with b = 0 has no arcs to approximate it, so the list stays empty.
    CELLIPSE(C_ellipse_geometry({0, 0}, 4, 0, 0, 0, 8.0)).approximateByArcs(9, out);
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(EllipseGeometryTest, StretchMovesTheEllipseWhenItLiesInsideTheWindow)
{
    struct Case
    {
        const char *what;
        C_ellipse_geometry g;
        C_box window;
        bool moved;
    };
    // An arc is judged by its two ends: the window around (4, 0) alone misses the end (0, 2), and
    // nothing moves. The window of the third case equals the ellipse's own box, so touching the
    // border counts as inside.
    const Case cases[] = {
        {"arc with both ends inside", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2), C_box(-1, -1, 5, 3), true},
        {"arc with one end inside", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, pi / 2), C_box(3, -1, 5, 1), false},
        {"full ellipse inside", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0), C_box(-4, -2, 4, 2), true},
        {"full ellipse partly inside", C_ellipse_geometry({0, 0}, 4, 2, 0, 0, 8.0), C_box(-1, -5, 5, 5), false},
    };
    for (const Case &c : cases) {
        CELLIPSE e(c.g);
        e.stretchInWindow(c.window, C_point(1, 1));
        EXPECT_EQ(e.getGeometry().cp == C_point(1, 1), c.moved) << c.what;
        // The element is moved or left as a whole; its shape does not change even when the window
        // covers only part of it.
        EXPECT_EQ(e.getGeometry().a, 4) << c.what;
    }
}

} // namespace
