/*
 * Tests the small geometry records on their own: what they hold by default, what a copy keeps or
 * drops, and what their measuring and curve formulas return. The text tests set fields, call a
 * measuring method and read the results back from the same record. The ellipse test sends points
 * made by pointAt back through the inverse and the span checks, so the formulas test one another.
 * Later checks in a test build on fields set earlier.
 */
#include "foundation/geometry_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using std::numbers::pi;

TEST(TextParams, CountLinesCompletesTheLastLine)
{
    // Empty lines at the front count too: two breaks and xyz make 3 lines, the longest of 3
    // characters.
    const struct { const char *text; int lines, longest; const char *after; } cases[] = {
        {"ab\ncde\n", 2, 3, "ab\ncde\n"},
        {"ab\ncde", 2, 3, "ab\ncde\n"},
        {"\n\nxyz", 3, 3, "\n\nxyz\n"},
    };
    for (const auto &c : cases) {
        C_text_params params;
        params.text = c.text;
        params.countLines();
        EXPECT_EQ(params.lineCount, c.lines) << c.text;
        EXPECT_EQ(params.longestLine, c.longest) << c.text;
        EXPECT_STREQ(params.text.c_str(), c.after);
    }
    C_text_params empty;
    // The stale 5s must fall back to 0, and the null data pointer shows that an empty text gets no
    // closing line break.
    empty.lineCount = empty.longestLine = 5;
    empty.countLines();
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_EQ(empty.longestLine, 0);
    EXPECT_EQ(empty.text.data(), nullptr);
}

TEST(TextParams, BlockSizeAndOneLineMeasure)
{
    C_text_params params;
    params.lineCount = 2;
    params.longestLine = 3;
    EXPECT_NEAR(static_cast<double>(params.blockHeight()), 10.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(params.blockWidth()), 6.3, 1e-6);

    params.text = "ab\ncd";
    // Here the whole text counts as one line, breaks included: a, b, break, c, d and the added
    // break make 6.
    params.measureAsOneLine();
    EXPECT_STREQ(params.text.c_str(), "ab\ncd\n");
    EXPECT_EQ(params.longestLine, 6);
    EXPECT_EQ(params.lineCount, 2);
}

TEST(DimRecord, DefaultsAndCopiesWithoutReferences)
{
    C_dim_record record;
    EXPECT_STREQ(record.font.c_str(), "mass");
    EXPECT_EQ(record.decimals, 2);
    EXPECT_EQ(record.arrowType, 2);
    EXPECT_FLOAT_EQ(record.height, 2.5f);
    EXPECT_FLOAT_EQ(record.charAdvance, 0.2f);
    EXPECT_EQ(record.dtd, 1.0);
    EXPECT_EQ(record.pct, 1.0);
    EXPECT_EQ(record.scaleFactor, 1.0);

    // This address only has to be non-null and is not used as a C_geometric here; a copy that
    // carried it over would fail the null checks below.
    record.e1 = record.e2 = reinterpret_cast<C_geometric *>(&record);
    record.of1 = 1;
    record.of2 = 2;
    record.p2.set(5, 6);
    record.text = "42";
    record.upper = "+0.1";
    const C_dim_record copy(record);
    EXPECT_EQ(copy.e1, nullptr);
    EXPECT_EQ(copy.e2, nullptr);
    EXPECT_EQ(copy.of1, 0);
    EXPECT_EQ(copy.of2, 0);
    EXPECT_EQ(copy.p2, C_point(5, 6));
    EXPECT_STREQ(copy.text.c_str(), "42");
    EXPECT_STREQ(copy.upper.c_str(), "+0.1");
    EXPECT_NE(copy.text.data(), record.text.data());
}

TEST(Records, Defaults)
{
    const C_attributes attributes;
    EXPECT_EQ(attributes.pen, 1);
    EXPECT_EQ(attributes.layer, 1);
    EXPECT_EQ(attributes.scale, 1.0);
    const C_hatch_params hatch(3, 4, 2, 7);
    EXPECT_EQ(hatch.fillColour, 3);
    EXPECT_EQ(hatch.flag3, 7);
    EXPECT_EQ(hatch.distance, 10.0);
    EXPECT_EQ(hatch.angle, pi / 4);
}

TEST(ArcGeometry, FullCircleStaysFullAsEllipse)
{
    // A span of 7.0 is more than a turn of about 6.283 and must pass through unreduced: less one
    // turn it would be 0.717, a short arc.
    const C_arc_geometry circle({1, 2}, 3, 0.0, 7.0);
    const C_ellipse_geometry e = circle.toEllipse();
    EXPECT_EQ(e.cp, C_point(1, 2));
    EXPECT_EQ(e.a, 3.0);
    EXPECT_EQ(e.b, 3.0);
    EXPECT_EQ(e.span, 7.0);
    EXPECT_TRUE(isFullSpan(e.span));
    EXPECT_FALSE(isFullSpan(6.28));
    EXPECT_TRUE(isFullSpan(-8.0));
}

TEST(EllipseGeometry, ParameterCurveAndSpanTests)
{
    C_ellipse_geometry e;
    e.cp.set(1, 1);
    e.a = 4;
    e.b = 2;
    e.ang = pi / 2;
    e.start = 0;
    e.span = pi / 2;
    const C_point atQuarter = e.pointAt(pi / 4);
    EXPECT_NEAR(e.parameterOf(atQuarter), pi / 4, 1e-12);
    EXPECT_TRUE(e.isOnEllipse(atQuarter));
    EXPECT_FALSE(e.isOnEllipse(e.cp));
    EXPECT_TRUE(e.isPointInSpan(atQuarter));
    EXPECT_FALSE(e.isPointInSpan(e.pointAt(pi)));
    // The start of the arc is widened: a point 0.0005 before it still counts as inside, one 0.002
    // before it does not.
    e.start = 1.0;
    EXPECT_TRUE(e.isPointInSpan(e.pointAt(1.0 - 0.0005)));
    EXPECT_FALSE(e.isPointInSpan(e.pointAt(1.0 - 0.002)));
    e.start = 0.0;

    // A clockwise arc from 0 to -pi/2 covers the fourth quadrant of the parameter.
    e.span = -pi / 2;
    EXPECT_TRUE(e.isPointInSpan(e.pointAt(-pi / 4)));
    EXPECT_FALSE(e.isPointInSpan(e.pointAt(pi / 4)));
}

namespace {

// One segment from (0, 0) to (3, 0) leaving and arriving along +x with an upward bulge.
C_spline_curve bulgeSpline()
{
    // The list order is start point, start tangent, end tangent, end point.
    C_spline_curve s;
    s.points.append({0, 0});
    s.points.append({1, 3});
    s.points.append({1, -3});
    s.points.append({3, 0});
    return s;
}

} // namespace

TEST(SplineCurve, SegmentFormulasAndCopy)
{
    C_spline_curve s = bulgeSpline();
    EXPECT_EQ(s.segmentCount(), 1);
    EXPECT_EQ(s.pointAt(0, 0.0), C_point(0, 0));
    EXPECT_EQ(s.pointAt(0, 1.0), C_point(3, 0));
    // P(0.5) = (P0 + P1) / 2 + (T0 - T1) / 8
    const C_point mid = s.pointAt(0, 0.5);
    // With T0 - T1 = (0, 6) the formula gives (1.5, 0) + (0, 0.75).
    EXPECT_NEAR(mid.x, 1.5, 1e-12);
    EXPECT_NEAR(mid.y, 0.75, 1e-12);

    // The box holds the whole segment.
    const C_box box = s.segmentBox(0);
    // The ends may lie on the border of the box, which containsPoint leaves out, so the tolerant
    // test is needed.
    for (double t = 0; t <= 1.0; t += 0.05)
        EXPECT_TRUE(box.containsPointTolerant(s.pointAt(0, t))) << t;

    s.kind = 4;
    s.typ = 2;
    s.pieceStart = 0.25;
    s.pieceEnd = 0.75;
    const C_spline_curve copy(s);
    EXPECT_EQ(copy.kind, 4);
    EXPECT_EQ(copy.typ, 2);
    // Unlike kind and typ, the piece limits are not carried over: the copy has -1 for both.
    EXPECT_EQ(copy.pieceStart, -1.0);
    EXPECT_EQ(copy.pieceEnd, -1.0);
    EXPECT_EQ(copy.points.count(), 4);

    C_matrix move;
    move.setTranslation({10, 0});
    s.transform(move);
    EXPECT_EQ(s.pointAt(0, 0.5), mid + C_point(10, 0));
}
