/*
 * Checks where the parts of a dimension lie: line points, extension ends, text points, the arc of
 * an angle, and the text position after a pick. The tests fill a C_dim_record, partly through the
 * two record builders, construct a CDIMENSION from it and compare its answers with values worked
 * out by hand. The text position is pct, a fraction of the measured length counted from line point
 * 1, so values below 0 or above 1 put the text outside. Placing a text overwrites pct, which is
 * why the tables of picks build a new dimension for each case.
 */
#include "dimension/dimension.h"
#include "foundation/lists.h"
#include "settings/settings.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

void expectPoint(const C_point &actual, double x, double y, const char *what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

// A dimension from (0, 0) to (50, 3) measured horizontally, its line at lld.
C_dim_record horizontal(double lld, C_point p2 = C_point(50, 3))
{
    C_dim_record r;
    r.p2 = p2;
    // With hv 0x01 only the x distance counts. lld is taken from p1, so with lld 10 line point 2
    // is (50, 10) although p2 itself lies at y = 3.
    r.hv = 0x01;
    r.lld = lld;
    return r;
}

// The legs run from the vertex, here the origin, through p1 and p2. lld, the arc's radius, stays
// at its default until a test sets it.
C_dim_record angle(C_point p1, C_point p2, int hv = 0)
{
    C_dim_record r;
    r.type = 1;
    r.p1 = p1;
    r.p2 = p2;
    r.hv = static_cast<int8_t>(hv);
    return r;
}

// A picked point, half the text width and the pct it gives.
struct PlacementCase
{
    const char *name;
    C_point pick;
    double w;
    double pct;
};

class DimensionLayoutTest : public ::testing::Test
{
protected:
    ProgramStateGuard state;
};

TEST_F(DimensionLayoutTest, HorizontalDimensionLinesAndExtensions)
{
    // Both signs are needed: the extension lines must run 1.5 past the dimension line on the side
    // away from the points, to 11.5 or to -11.5.
    for (const double lld : {10.0, -10.0}) {
        const CDIMENSION d(horizontal(lld));
        const double beyond = lld > 0 ? lld + 1.5 : lld - 1.5;
        C_point p;
        d.getLinePoint(p, 1);
        expectPoint(p, 0, lld, "line point 1");
        d.getLinePoint(p, 2);
        expectPoint(p, 50, lld, "line point 2");
        d.getExtensionEnd(p, 1);
        expectPoint(p, 0, beyond, "extension end 1");
        d.getExtensionEnd(p, 2);
        expectPoint(p, 50, beyond, "extension end 2");
        // p still holds extension end 2 here, so (0, 0) shows that an unknown side resets the
        // point instead of leaving the old one.
        d.getLinePoint(p, 3);
        expectPoint(p, 0, 0, "no side 3");
        EXPECT_NEAR(d.getExtensionDirection(1), pi / 2, 1e-12);
        EXPECT_NEAR(d.getDirection(2), 0.0, 1e-12);
    }
}

// The text's baseline stands dtd - height off the line (dtd alone for the export's anchor).
TEST_F(DimensionLayoutTest, TextPointOfTheHorizontalDimension)
{
    C_dim_record r = horizontal(10);
    r.pct = 0.5;
    r.dtd = 1.0;
    r.height = 2.5f;
    const CDIMENSION d(r);
    C_point p;
    // Half of 50 gives x = 25 on the line at y = 10. The baseline is then at 10 + 1 - 2.5 = 8.5
    // and the anchor at 10 + 1 = 11.
    d.getPointAtPct(p);
    expectPoint(p, 25, 10, "point at pct");
    d.getTextPoint(p);
    expectPoint(p, 25, 8.5, "text point");
    d.getTextAnchor(p);
    expectPoint(p, 25, 11, "text anchor");
}

TEST_F(DimensionLayoutTest, NcTextPointIsOffTheExtensionEnd)
{
    const struct
    {
        int nc;
        // The text stands at p1's end when exactly one of the bits 0x08 and 0x10 is set, otherwise
        // at p2's end.
        double x;
    } cases[] = {{0x0C, 0.0}, {0x14, 0.0}, {0x04, 50.0}, {0x1C, 50.0}};
    for (const auto &c : cases) {
        C_dim_record r = horizontal(10);
        r.nc = static_cast<int8_t>(c.nc);
        // pct must have no influence here: it would put the text at x = 35. The height is the
        // extension end, 10 + 1.5, plus textDistance 3 along textDirection, which makes 14.5.
        r.pct = 0.7;
        r.dtd = 4.0;
        r.textDistance = 3.0;
        r.textDirection = pi / 2;
        C_point p;
        CDIMENSION(r).getTextPoint(p);
        expectPoint(p, c.x, 14.5, "NC text point");
    }
}

// The first leg given reversed: the arc starts on its extension beyond the vertex.
TEST_F(DimensionLayoutTest, AngleFromTheReversedFirstLeg)
{
    C_dim_record r = angle(C_point(10, 0), C_point(0, 10), 0x04);
    r.lld = 5;
    const CDIMENSION d(r);
    C_point p;
    d.getLinePoint(p, 1);
    expectPoint(p, -5, 0, "line point 1");
    d.getLinePoint(p, 2);
    expectPoint(p, 0, 5, "line point 2");
}

TEST_F(DimensionLayoutTest, ArcLengthLayout)
{
    C_dim_record r;
    r.hv = 0x10;
    r.p1 = C_point(10, 0);
    r.p2 = C_point(0, 10);
    r.angle = pi / 2;
    // The offset is added to the measured arc's radius: 10 + 2 = 12 for the line, and 1.5 more for
    // the extension end.
    r.lld = 2;
    r.pct = 0.5;
    const CDIMENSION d(r);
    EXPECT_NEAR(d.getExtensionDirection(2), pi / 4, 1e-12);
    C_point p;
    d.getLinePoint(p, 1);
    expectPoint(p, 12, 0, "line point 1");
    d.getLinePoint(p, 2);
    expectPoint(p, 0, 12, "line point 2");
    d.getExtensionEnd(p, 1);
    expectPoint(p, 13.5, 0, "extension end 1");
    d.getPointAtPct(p);
    expectPoint(p, 12 * std::cos(pi / 4), 12 * std::sin(pi / 4), "point at pct");
}

TEST_F(DimensionLayoutTest, ArcAnglesAndReflexFlag)
{
    CDIMENSION quarter(angle(C_point(10, 0), C_point(0, 10)));
    // The flag has to be brought up to date first, because the arc angles depend on bit 0x10.
    quarter.updateReflexFlag();
    quarter.updateArcAngles(nullptr);
    EXPECT_EQ(quarter.getNc() & 0x10, 0);
    EXPECT_NEAR(quarter.getRecord().arcStart, 0.0, 1e-12);
    EXPECT_NEAR(quarter.getRecord().arcSpan, pi / 2, 1e-12);

    // With the legs swapped, the counterclockwise way from p1 to p2 is 270 degrees. That is more
    // than half a turn, so the flag is set and the arc runs from p2's leg instead, giving the same
    // quarter as before.
    CDIMENSION reflex(angle(C_point(0, 10), C_point(10, 0)));
    reflex.updateReflexFlag();
    reflex.updateArcAngles(nullptr);
    EXPECT_EQ(reflex.getNc() & 0x10, 0x10);
    EXPECT_NEAR(reflex.getRecord().arcStart, 0.0, 1e-12);
    EXPECT_NEAR(reflex.getRecord().arcSpan, pi / 2, 1e-12);
}

// Dimensions that refer to an angle widen its arc to their own second leg.
TEST_F(DimensionLayoutTest, ArcAnglesReachTheReferringDimensions)
{
    CDIMENSION base(angle(C_point(10, 0), C_point(0, 10)));
    CDIMENSION referring(angle(C_point(10, 0), C_point(-10, 10)));
    base.relate(2, &referring);
    // The dimension passed in is left out of the widening, so the span stays a quarter. With
    // nullptr all related ones count, and the arc reaches the referring leg at 135 degrees.
    base.updateArcAngles(&referring);
    EXPECT_NEAR(base.getRecord().arcSpan, pi / 2, 1e-12);
    base.updateArcAngles(nullptr);
    EXPECT_NEAR(base.getRecord().arcStart, 0.0, 1e-12);
    EXPECT_NEAR(base.getRecord().arcSpan, 3 * pi / 4, 1e-12);

    // Now the referring arc runs from 135 degrees on to the first leg at 360. Joined with the
    // base's own quarter, the arc starts at 135 and spans 225 + 90 = 315 degrees, or 7 pi / 4.
    referring.setNc(0x10);
    base.updateArcAngles(nullptr);
    EXPECT_NEAR(base.getRecord().arcStart, 3 * pi / 4, 1e-12);
    EXPECT_NEAR(base.getRecord().arcSpan, 7 * pi / 4, 1e-12);
}

// pct from a picked point on a dimension of length 50 whose line starts at (0, 10); w is half
// the text width.
TEST_F(DimensionLayoutTest, TextPlacedOnTheDimensionLine)
{
    // Only the pick's position along the line matters. A text that would cross a line point is
    // pushed until its edge touches that point: at 49 with w = 2 it would reach 51, so its centre
    // goes to 48 and pct is 48 / 50 = 0.96. A text of width 60 cannot fit within 50 and goes
    // outside on the picked side: centre -30 gives -0.6, centre 80 gives 1.6.
    const PlacementCase cases[] = {
        {"inside", C_point(20, 12), 2, 0.4},
        {"before line point 1", C_point(-10, 12), 2, -0.2},
        {"wider than the line", C_point(-10, 12), 30, -0.6},
        {"wider, beyond line point 2", C_point(60, 12), 30, 1.6},
        {"overlapping line point 2", C_point(49, 12), 2, 0.96},
        {"overlapping line point 1", C_point(1, 12), 2, 0.04},
    };
    for (const auto &c : cases) {
        CDIMENSION d(horizontal(10));
        d.placeTextOnDimLine(c.pick, C_point(0, 10), c.w);
        EXPECT_NEAR(d.getRecord().pct, c.pct, 1e-12) << c.name;
    }
}

// A radius from the centre (0, 0) to the circle point (10, 0).
TEST_F(DimensionLayoutTest, RadiusTextPlacedBetweenThePoints)
{
    // The length is 10. Picked at 14, a half width of 3 stays clear of the circle point, but 5
    // would reach back to 9, so the centre moves out to 15. Picked at 6, a half width of 5 would
    // reach 11, so the centre moves in to 5.
    const PlacementCase cases[] = {
        {"beyond the circle point", C_point(14, 1), 3, 1.4},
        {"beyond, overlapping the circle point", C_point(14, 1), 5, 1.5},
        {"inside", C_point(6, 1), 3, 0.6},
        {"inside, overlapping the circle point", C_point(6, 1), 5, 0.5},
    };
    for (const auto &c : cases) {
        C_dim_record r;
        r.type = 2;
        r.p2 = C_point(10, 0);
        CDIMENSION d(r);
        d.placeTextBetweenPoints(c.pick, c.w);
        EXPECT_NEAR(d.getRecord().pct, c.pct, 1e-12) << c.name;
    }
}

// The text of "12.5" is wider than a dimension of length 2.
TEST_F(DimensionLayoutTest, SetPctMovesAWideTextOutside)
{
    C_dim_record r = horizontal(10, C_point(2, 0));
    r.text = "12.5";
    // The width is asked for rather than written down, so the expected values hold for whatever
    // the text measures. The assertion makes sure that it really exceeds the length of 2.
    const double half = CDIMENSION(r).getTextWidth() / 2;
    ASSERT_GT(half, 1.0);
    const struct
    {
        double v;
        // From 0.5 on the text goes beyond line point 2, its centre at 2 + half, which divided by
        // 2 is half / 2 + 1. At 0.3 it goes before line point 1, with its centre at -half. The
        // values 0 and 1.5 are kept as given.
        double pct;
    } cases[] = {{0.5, half / 2 + 1}, {0.3, -half / 2}, {1.5, 1.5}, {0.0, 0.0}};
    for (const auto &c : cases) {
        CDIMENSION d(r);
        d.setPct(c.v);
        EXPECT_NEAR(d.getRecord().pct, c.pct, 1e-12) << c.v;
    }
}

// Dimensions of no length, or an arc of no radius or span, keep a finite text position. Points
// on one line across the direction measure nothing, also where their coordinates leave a
// rounding rest (a vertical dimension of a line turned by a quarter).
TEST_F(DimensionLayoutTest, PlacementWithoutLength)
{
    C_dim_record flat = horizontal(10, C_point(0, 3));
    C_dim_record turned = flat;
    turned.hv = 0x02;
    turned.angle = pi / 2;
    turned.p1 = C_point(180, 170);
    // Near 170 neighbouring doubles are about 2.8e-14 apart, so this sum is the next value above
    // 170 and not 170 itself.
    turned.p2 = C_point(100, 170 + 3e-14);
    for (C_dim_record r : {flat, turned}) {
        r.text = "12.5";
        CDIMENSION d(r);
        // Compared exactly, because pct is a quotient by this length: a rest of 3e-14 would turn a
        // half width of 2 into a pct of about 7e13.
        EXPECT_EQ(d.measure(0), 0.0);
        d.setPct(0.5);
        EXPECT_EQ(d.getRecord().pct, 0.5);
        d.placeTextOnDimLine(C_point(5, 5), d.getLinePoint(1), 2.0);
        // Without a length to divide by, the half width itself becomes pct.
        EXPECT_EQ(d.getRecord().pct, 2.0);
    }

    C_dim_record point;
    point.type = 2;
    CDIMENSION radius(point);
    radius.placeTextBetweenPoints(C_point(5, 5), 2.0);
    EXPECT_EQ(radius.getRecord().pct, 2.0);

    CDIMENSION noRadius(angle(C_point(10, 0), C_point(0, 10)));
    noRadius.placeTextOnAngleArc(C_point(1, 1), 2.0);
    // At radius 0 the half width has no angle, so only the picked direction counts: 45 of 90
    // degrees.
    EXPECT_NEAR(noRadius.getRecord().pct, 0.5, 1e-12);

    C_dim_record arc;
    arc.hv = 0x10;
    arc.p1 = C_point(10, 0);
    arc.p2 = C_point(0, 10);
    arc.pct = 0.5;
    CDIMENSION noSpan(arc);
    noSpan.placeTextOnArcLength(C_point(1, 1), 2.0);
    // An arc length without a span offers no fraction to compute, so the old pct stays.
    EXPECT_EQ(noSpan.getRecord().pct, 0.5);
}

// An angle dimension of radius 10: the text goes to the picked direction and keeps clear of
// the arc's ends.
TEST_F(DimensionLayoutTest, TextPlacedOnTheAngleArc)
{
    // The quarter arc of radius 10 is 5 pi long, about 15.7. A half width of 1 therefore takes 1 /
    // (5 pi) of it, the least distance from a leg on either side. With w = 10 the text is 20 wide
    // and leaves the arc: a pick below 45 degrees sends it before the first leg, one above it past
    // the second.
    const PlacementCase cases[] = {
        {"middle", C_point(1, 1), 1, 0.5},
        {"near the first leg", C_point(10, 0.1), 1, 1 / (5 * pi)},
        {"before the first leg", C_point(10, -1), 1, -1 / (5 * pi)},
        {"wider than the arc, first half", C_point(1, 0.8), 10, -10 / (5 * pi)},
        {"wider than the arc, second half", C_point(1, 1.2), 10, 1 + 10 / (5 * pi)},
    };
    for (const auto &c : cases) {
        C_dim_record r = angle(C_point(10, 0), C_point(0, 10));
        r.lld = 10;
        CDIMENSION d(r);
        d.placeTextOnAngleArc(c.pick, c.w);
        EXPECT_NEAR(d.getRecord().pct, c.pct, 1e-12) << c.name;
    }
}

TEST_F(DimensionLayoutTest, ValueShiftMovesThePointInsideTheWindow)
{
    // A square from x = 5 to 15 and y = -5 to 5, closed by repeating its first corner. It holds
    // (10, 0) but not the origin.
    std::array<C_point, 5> corners = {C_point(5, -5), C_point(15, -5), C_point(15, 5),
                                      C_point(5, 5), C_point(5, -5)};
    C_tlist<C_point> window;
    for (C_point &p : corners)
        window.append(&p);
    const struct
    {
        const char *name;
        C_dim_record record;
        int found;
        double x, y;
    } cases[] = {
        {"aligned", [] { C_dim_record r; r.p2 = C_point(10, 0); return r; }(), 1, 2, 0},
        {"horizontal", horizontal(10, C_point(10, 4)), 1, 2, 0},
        {"both points inside", [] {
             C_dim_record r;
             r.p1 = C_point(6, 0);
             r.p2 = C_point(10, 0);
             return r;
         }(), 0, 0, 0},
        {"no scale", [] {
             C_dim_record r;
             r.p2 = C_point(10, 0);
             r.scaleFactor = 0;
             return r;
         }(), 0, 0, 0},
        {"radius", [] {
             C_dim_record r;
             r.type = 2;
             r.p2 = C_point(10, 0);
             return r;
         }(), 0, 0, 0},
    };
    // A shift is found only when the window holds one of the two points. Going from 10 to the new
    // value 12 moves that point by 2 along the measured direction, so the horizontal case shifts x
    // alone. The other cases return 0 and leave out at zero.
    for (const auto &c : cases) {
        CDIMENSION d(c.record);
        double out[2] = {0, 0};
        EXPECT_EQ(d.getValueShift(window, 12.0, out), c.found) << c.name;
        EXPECT_NEAR(out[0], c.x, 1e-12) << c.name;
        EXPECT_NEAR(out[1], c.y, 1e-12) << c.name;
    }
    // The list was filled with addresses of the local corners, so it is emptied while they still
    // exist.
    window.clear();
}

} // namespace
