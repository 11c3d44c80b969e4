/*
 * Checks the curve geometry of C_spline: nearest points and sides, crossings with other elements,
 * cutting into pieces, and inserting or removing control points. Many expected values come from
 * evaluating the spline itself at a global parameter, whose whole part selects the segment and
 * whose fraction runs along it. Brute-force sampling stands against the nearest-point search, and
 * each piece made by a cut is compared with the whole through the parameter range it carries. The
 * lists hand over bare pointers, so the tests collect new elements into owning pointers and take
 * their own stack objects out of the lists again.
 */
#include "elements/spline.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "elements/tangent_line.h"
#include "settings/settings.h"
#include "spline_samples.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The point of a global parameter s = i + t.
C_point at(const C_spline &spline, double s)
{
    const int n = spline.segmentCount();
    // The clamp serves the very end: with 3 segments, s = 3 would select segment 3, which does not
    // exist, and becomes segment 2 with t = 1. At an inner joint, s = 1 gives segment 1 with t =
    // 0.
    int i = std::min(static_cast<int>(std::floor(s)), n - 1);
    return spline.pointAt(s - i, i);
}

// The nearest curve point by sampling, refined on the best sample.
double sampledDistance(const C_spline &spline, const C_point &q)
{
    double best = INFINITY, bestS = 0;
    const int steps = 4000 * spline.segmentCount();
    for (int k = 0; k <= steps; ++k) {
        const double s = k * spline.segmentCount() / static_cast<double>(steps);
        const double d = at(spline, s).distance(q);
        if (d < best) {
            best = d;
            bestS = s;
        }
    }
    // The first pass steps by 1/4000 of a segment. The second covers one such step to either side
    // of the best sample in thousandths, so the final spacing is 1/4000000. The clamp keeps s on
    // the curve when the best sample is an end. Since only curve points are measured, the result
    // cannot fall below the true distance, apart from rounding.
    const double width = spline.segmentCount() / static_cast<double>(steps);
    for (int k = -1000; k <= 1000; ++k) {
        const double s = std::clamp(bestS + k * width / 1000, 0.0, 1.0 * spline.segmentCount());
        best = std::min(best, at(spline, s).distance(q));
    }
    return best;
}

// The piece follows the spline over its range: its control points sit at the range's ends and
// at the spline's control points between them, and each of its segments runs over its part of
// the spline's parameter evenly.
void expectPieceOnCurve(C_spline &piece, const C_spline &whole, const std::string &what)
{
    double a = 0, b = 0;
    piece.getParameterRange(a, b);
    std::vector<double> joints = {a};
    // Starts after a and stops before b, so an end that is itself a whole number is not entered
    // twice. The range 1.5 to 3 gives the joints 1.5, 2 and 3, which makes two segments.
    for (double s = std::floor(a) + 1; s < b; s += 1)
        joints.push_back(s);
    joints.push_back(b);
    // This has to be fatal, because the loop below reads joints[k + 1] for each segment of the
    // piece.
    ASSERT_EQ(piece.segmentCount(), static_cast<int>(joints.size()) - 1) << what;
    const int n = whole.segmentCount();
    for (int k = 0; k < piece.segmentCount(); ++k)
        for (double f = 0.0; f <= 1.0; f += 0.125) {
            double s = joints[k] + f * (joints[k + 1] - joints[k]);
            // A piece of a loop may run past the closing point: with 4 segments, s = 4.5 is the
            // place 0.5. Exactly n is left as it is, since at() evaluates it as the end of the
            // last segment.
            if (whole.isClosed() && s > n)
                s -= n;
            const C_point expected = at(whole, s);
            const C_point got = piece.pointAt(f, k);
            EXPECT_NEAR(got.x, expected.x, 1e-9) << what << " at " << s;
            EXPECT_NEAR(got.y, expected.y, 1e-9) << what << " at " << s;
        }
}

std::vector<std::unique_ptr<C_geometric>> owned(C_element_list &list)
{
    // get() takes each element out until the list answers null, so the list is empty afterwards
    // and the tests can fill it again. The order is kept, which lets them speak of a first and a
    // second piece.
    std::vector<std::unique_ptr<C_geometric>> all;
    while (C_geometric *e = list.get())
        all.emplace_back(e);
    return all;
}

void expectRange(C_geometric *element, double a, double b, const std::string &what)
{
    // A null here ends only this helper, not the calling test. Callers pass -1 for both ends to
    // ask for a range that is not set.
    auto *spline = dynamic_cast<C_spline *>(element);
    ASSERT_NE(spline, nullptr) << what;
    double ra = 0, rb = 0;
    spline->getParameterRange(ra, rb);
    EXPECT_NEAR(ra, a, 1e-9) << what;
    EXPECT_NEAR(rb, b, 1e-9) << what;
}

class SplineGeometryTest : public TempInstallation
{
};

// ---- nearest point and side ----

TEST_F(SplineGeometryTest, NearestPointMatchesSamplingOfTheCurve)
{
    auto wave = splineThrough({{0, 0}, {10, 8}, {20, -3}, {22, 12}, {40, 0}});
    auto loop = splineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // A long straight segment beside short ones: its hull points lie far from a point near its
    // middle, yet that is where the nearest point is.
    C_spline_curve straight;
    // The entries run control point, start tangent, end tangent, control point. Zero tangents make
    // both segments straight, one 100 long and one 1 long.
    for (const C_point &p : std::vector<C_point>{{0, 0}, {0, 0}, {0, 0}, {100, 0}, {0, 0}, {0, 0},
                                                 {101, 0}})
        straight.points.append(p);
    C_spline longSegment(straight);
    for (C_spline *spline : {wave.get(), loop.get(), &longSegment})
        for (const C_point &q : {C_point(50, 1), C_point(5, 5), C_point(-3, -4), C_point(21, 4),
                                 C_point(11, 11), C_point(30, -20), C_point(10, 0)}) {
            C_point nearest;
            spline->nearestPoint(nearest, q);
            // Never farther than the best sample, and no sample comes much nearer.
            const double sampled = sampledDistance(*spline, q);
            EXPECT_LE(nearest.distance(q), sampled + 1e-9)
                << spline->segmentCount() << " segments, q " << q.x << ' ' << q.y;
            EXPECT_GE(nearest.distance(q), sampled - 1e-4);
            // distance() must agree with nearestPoint() far more closely than with the samples,
            // since both answer for the same foot.
            EXPECT_NEAR(spline->distance(q), nearest.distance(q), 1e-12);
        }
    double t = -1;
    // The return value is the index of the segment, 0 for the long one; t receives the place on
    // it.
    EXPECT_EQ(longSegment.nearestParameter(C_point(50, 1), t), 0);
    C_point foot;
    longSegment.lotPoint(foot, C_point(50, 1));
    EXPECT_NEAR(foot.x, 50, 1e-9);
}

TEST_F(SplineGeometryTest, NearestPointOfRandomSplinesMatchesSampling)
{
    struct Case
    {
        std::vector<C_point> through;
        C_point q;
    };
    // The slope's quintic once lost the roots that a bracket from 0 did not reach.
    std::vector<Case> cases = {
        {{{1.3, -1.6}, {3.8, 0.2}, {9.7, -1.8}}, {-0.9, 2.5}},
        {{{0.9, -2.1}, {3.8, 1.8}, {6.3, -3}}, {-0.4, 1}},
    };
    // The fixed seed repeats the same sequence of numbers from run to run, and the failure message
    // prints the query point to identify the case.
    std::mt19937 random(48);
    std::uniform_real_distribution<double> place(-10, 10);
    for (int i = 0; i < 30; ++i) {
        Case c{{}, {place(random), place(random)}};
        // The remainder runs from 0 to 3, so each spline passes through 3 to 6 points.
        const int count = 3 + static_cast<int>(random() % 4);
        for (int k = 0; k < count; ++k)
            c.through.emplace_back(place(random), place(random));
        cases.push_back(c);
    }
    for (const Case &c : cases) {
        auto spline = std::make_unique<C_spline>();
        for (const C_point &p : c.through)
            spline->appendPoint(p);
        spline->interpolation();
        C_point nearest;
        spline->nearestPoint(nearest, c.q);
        const double sampled = sampledDistance(*spline, c.q);
        EXPECT_LE(nearest.distance(c.q), sampled + 1e-9) << "q " << c.q.x << ' ' << c.q.y;
        EXPECT_GE(nearest.distance(c.q), sampled - 1e-4) << "q " << c.q.x << ' ' << c.q.y;
    }
}

TEST_F(SplineGeometryTest, SideOfAPointChoosesTheEnd)
{
    auto spline = splineThrough({{0, 0}, {10, 0}, {20, 0}});
    // The points lie on the x axis and the curve travels towards greater x. A query point on its
    // right gets the start (0, 0), one on its left the end (20, 0).
    C_point out;
    spline->getLeftPoint(out, C_point(5, -3)); // right of the direction of travel
    EXPECT_EQ(out, C_point(0, 0));
    spline->getLeftPoint(out, C_point(5, 3));
    EXPECT_EQ(out, C_point(20, 0));
    // Beyond the start, where the zero end tangent leaves the curve without speed.
    spline->getLeftPoint(out, C_point(-2, -1));
    EXPECT_EQ(out, C_point(0, 0));
    spline->getLeftPoint(out, C_point(-2, 1));
    EXPECT_EQ(out, C_point(20, 0));
}

// ---- intersections ----

TEST_F(SplineGeometryTest, OnlyLinesAndTangentLinesCrossASpline)
{
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}});
    CLINE line(C_point(5, -10), C_point(5, 10));
    CTANGENT tangent(C_line_geometry({5, -10}, {5, 10}), C_point(5, -10), C_point(5, 10));
    CARC arc(C_point(10, 0), 5.0);
    for (C_geometric *other : std::initializer_list<C_geometric *>{&line, &tangent}) {
        C_point_list hits, misses;
        // The counts start at -1 so that the 0 expected for misses must have been written. The arc
        // below starts from 7 for the opposite reason: there the old values must survive.
        int hitCount = -1, missCount = -1;
        spline->intersections(other, hits, misses, hitCount, missCount);
        EXPECT_EQ(hitCount, 1);
        EXPECT_EQ(missCount, 0);
        C_point *p = hits.get();
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x, 5, 1e-9);
        EXPECT_LT(spline->distance(*p), 1e-9);
        // The list gives up the point with get(), so the test has to free it.
        delete p;
    }
    C_point_list hits, misses;
    int hitCount = 7, missCount = 7;
    spline->intersections(&arc, hits, misses, hitCount, missCount);
    EXPECT_EQ(hitCount, 7) << "an arc leaves the counts alone";
    EXPECT_TRUE(hits.isEmpty());
}

// ---- explode and cut-out ----

TEST_F(SplineGeometryTest, ExplodingAnOpenSplineCutsItAtTheCrossings)
{
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    // Half way along segment 1 is the global parameter 1.5, where the vertical cutter through this
    // point must split the range 0 to 3.
    const C_point middle = spline->pointAt(0.5, 1);
    CLINE cutter(C_point(middle.x, -20), C_point(middle.x, 20));
    C_element_list cutters, pieces;
    cutters.append(&cutter);
    spline->appendPieces(cutters, pieces);
    // The cutter lives on the stack, so its pointer is taken out of the list before the list is
    // used again or destroyed.
    cutters.clear();
    auto made = owned(pieces);
    ASSERT_EQ(made.size(), 2u);
    expectRange(made[0].get(), 0, 1.5, "first piece");
    expectRange(made[1].get(), 1.5, 3, "second piece");
    for (auto &piece : made)
        expectPieceOnCurve(*static_cast<C_spline *>(piece.get()), *spline, "open piece");

    // A crossing within 1e-5 of a control point cuts exactly there.
    CLINE atPoint(C_point(10.000001, -20), C_point(10.000001, 20));
    cutters.append(&atPoint);
    spline->appendPieces(cutters, pieces);
    cutters.clear();
    made = owned(pieces);
    ASSERT_EQ(made.size(), 2u);
    expectRange(made[0].get(), 0, 1, "up to the control point");
    EXPECT_EQ(static_cast<C_spline *>(made[0].get())->segmentCount(), 1);
    EXPECT_EQ(static_cast<C_spline *>(made[1].get())->controlPoint(0), C_point(10, 5));

    // No crossing: one copy with the whole range, through the pointer-list form too.
    CLINE away(C_point(100, 0), C_point(100, 10));
    C_mglist far, copies;
    far.append(&away);
    spline->appendCopy(far, copies);
    ASSERT_EQ(copies.count(), 1);
    expectRange(copies[0], 0, 3, "whole");
    // The copy belongs to the caller; it is deleted here because this list form is read by index
    // and not emptied into owning pointers.
    delete copies[0];
}

TEST_F(SplineGeometryTest, ExplodingAClosedSplineNeedsTwoCrossings)
{
    auto loop = splineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    C_element_list cutters, pieces;
    // Crosses only segment 0 of the loop, below it, within the line segment once.
    CLINE once(C_point(5, -5), C_point(5, 1));
    cutters.append(&once);
    loop->appendPieces(cutters, pieces);
    cutters.clear();
    auto made = owned(pieces);
    // A single cut would open a loop without dividing it, so the result is one piece with the full
    // range, where the open spline above gave two.
    ASSERT_EQ(made.size(), 1u);
    expectRange(made[0].get(), 0, 4, "one crossing: the whole loop");

    CLINE twice(C_point(5, -5), C_point(5, 15));
    cutters.append(&twice);
    loop->appendPieces(cutters, pieces);
    cutters.clear();
    made = owned(pieces);
    ASSERT_EQ(made.size(), 2u);
    // The line at x = 5 crosses the lower side in the middle of segment 0 and the upper side in
    // the middle of segment 2. The pieces therefore run from 0.5 to 2.5 and from 2.5 to 4.5, and
    // the second goes past the closing point at 4.
    double s1 = 0, s2 = 0, a = 0, b = 0;
    static_cast<C_spline *>(made[0].get())->getParameterRange(s1, s2);
    static_cast<C_spline *>(made[1].get())->getParameterRange(a, b);
    EXPECT_NEAR(a, s2, 1e-12);
    EXPECT_NEAR(b, 4 + s1, 1e-12) << "the last piece runs over the closing point";
    EXPECT_NEAR(s1, 0.5, 1e-9);
    EXPECT_NEAR(s2, 2.5, 1e-9);
    for (auto &piece : made)
        expectPieceOnCurve(*static_cast<C_spline *>(piece.get()), *loop, "closed piece");

    // Cutting out the piece over the closing point leaves the other one, range unset.
    C_element_list rest;
    loop->appendCopy2(made[1].get(), rest);
    auto kept = owned(rest);
    ASSERT_EQ(kept.size(), 1u);
    expectRange(kept[0].get(), -1, -1, "kept");
    expectPieceOnCurve(*static_cast<C_spline *>(made[0].get()), *loop, "kept matches");
    EXPECT_EQ(static_cast<C_spline *>(kept[0].get())->controlPoint(0),
              static_cast<C_spline *>(made[0].get())->controlPoint(0));
}

TEST_F(SplineGeometryTest, CutOutKeepsWhatLiesOutsideThePiece)
{
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    auto piece = std::make_unique<C_spline>(*spline);
    // The piece still has the shape of the whole spline; only its range says what is to be cut
    // out. Removing 1.5 to 3 leaves segment 0 and the first half of segment 1, which gives two
    // segments.
    piece->setParameterRange(1.5, 3);
    C_element_list rest;
    spline->appendCopy2(piece.get(), rest);
    auto kept = owned(rest);
    ASSERT_EQ(kept.size(), 1u);
    expectRange(kept[0].get(), -1, -1, "kept piece");
    auto *first = static_cast<C_spline *>(kept[0].get());
    ASSERT_EQ(first->segmentCount(), 2);
    EXPECT_EQ(first->controlPoint(0), C_point(0, 0));
    EXPECT_EQ(first->controlPoint(2), spline->pointAt(0.5, 1));

    piece->setParameterRange(0, 3);
    spline->appendCopy2(piece.get(), rest);
    EXPECT_TRUE(rest.isEmpty()) << "cutting out the whole spline keeps nothing";

    // A piece that did not come from an explode of this spline leaves it whole.
    for (double end : {-1.0, 3.5}) {
        piece->setParameterRange(0.5, end);
        spline->appendCopy2(piece.get(), rest);
        kept = owned(rest);
        ASSERT_EQ(kept.size(), 1u) << end;
        EXPECT_TRUE(kept[0]->isaCopyOf(spline.get())) << end;
    }
}

// ---- control points ----

TEST_F(SplineGeometryTest, InsertingAControlPointKeepsTheCurve)
{
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}});
    // The comparison needs a copy taken beforehand, because the insertion changes the spline in
    // place.
    const C_spline before(*spline);
    ASSERT_TRUE(spline->insertControlPoint(1, 0.25));
    ASSERT_EQ(spline->segmentCount(), 3);
    EXPECT_EQ(spline->controlPoint(2), before.pointAt(0.25, 1));
    for (double t = 0; t <= 1.0; t += 0.125) {
        // The old segment 1 is split at 0.25, so each half runs over its own share of the old
        // parameter: t = 0.5 on the new segment 2 is 0.25 + 0.75 * 0.5 = 0.625 on the old one.
        // Segment 0 is not touched and must match exactly.
        const C_point expected1 = before.pointAt(0.25 * t, 1);
        const C_point expected2 = before.pointAt(0.25 + 0.75 * t, 1);
        EXPECT_NEAR(spline->pointAt(t, 1).distance(expected1), 0, 1e-12) << t;
        EXPECT_NEAR(spline->pointAt(t, 2).distance(expected2), 0, 1e-12) << t;
        EXPECT_EQ(spline->pointAt(t, 0), before.pointAt(t, 0));
    }
}

TEST_F(SplineGeometryTest, RemovingControlPointsJoinsTheirNeighbours)
{
    auto spline = splineThrough({{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    const C_spline before(*spline);
    spline->removeControlPoint(1);
    ASSERT_EQ(spline->segmentCount(), 2);
    EXPECT_EQ(spline->controlPoint(1), C_point(20, 0));
    // Segment 0 keeps its start tangent and takes the end tangent of the old segment 1.
    EXPECT_EQ(spline->segmentStartTangent(0), before.getCurve().points[1]);
    EXPECT_EQ(spline->segmentEndTangent(0), before.getCurve().points[5]);
    // The indices have moved up after the first removal: 2 is now the last point, (30, 5), and
    // taking it away drops the final segment.
    spline->removeControlPoint(2);
    EXPECT_EQ(spline->segmentCount(), 1);
    EXPECT_EQ(spline->controlPoint(1), C_point(20, 0));
    spline->removeControlPoint(0);
    EXPECT_EQ(spline->segmentCount(), 0);

    auto loop = splineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The first point of a loop is stored at both ends, so removing it must make its neighbour
    // (10, 0) the new start and the new closing point, with equal tangents on both sides.
    loop->removeControlPoint(0);
    ASSERT_EQ(loop->segmentCount(), 3);
    EXPECT_EQ(loop->controlPoint(0), C_point(10, 0));
    EXPECT_EQ(loop->controlPoint(3), C_point(10, 0)) << "still closed";
    EXPECT_EQ(loop->segmentEndTangent(2), loop->segmentStartTangent(0));
    EXPECT_FALSE(loop->isInvalid());
    // The closing point is the first: removing it keeps the loop closed too.
    loop->removeControlPoint(3);
    EXPECT_EQ(loop->controlPoint(0), loop->controlPoint(loop->segmentCount()));
}

} // namespace
