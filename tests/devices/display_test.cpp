#include "devices/display.h"

#include "foundation/break_line.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "support/point_checks.h"
#include "support/recording_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

using Lines = std::vector<std::string>;

C_pen_record penWithLineType(uint8_t lineType)
{
    C_pen_record pen;
    pen.colour = 4;
    pen.lineType = lineType;
    pen.pen = 1;
    pen.layer = 2;
    return pen;
}

// One moveTo or lineTo read back from the recording.
struct Step
{
    std::string op;
    C_point p;
};

std::vector<Step> stepsOf(const Lines &lines)
{
    std::vector<Step> steps;
    for (const std::string &line : lines) {
        std::istringstream in(line);
        Step step;
        in >> step.op;
        if (step.op == "moveTo" || step.op == "lineTo") {
            in >> step.p.x >> step.p.y;
            steps.push_back(step);
        }
    }
    return steps;
}

int countSteps(const std::vector<Step> &steps, const std::string &op)
{
    int n = 0;
    for (const Step &s : steps)
        n += s.op == op;
    return n;
}


} // namespace

TEST(DisplaySegment, LineTypesGiveTheirDashSequences)
{
    const struct
    {
        uint8_t lineType;
        double length;
        Lines steps; // between setColor and flush
    } cases[] = {
        // Shorter than one period: still two periods.
        {1, 3.5, {"moveTo 1 2", "lineTo 1.5 2", "moveTo 2.25 2", "lineTo 3.25 2", "moveTo 4 2",
                  "lineTo 4.5 2"}},
        // Two periods of dash 6, gap 1.5, dot 0.2, gap 1.5.
        {2, 18.4, {"moveTo 1 2", "lineTo 4 2", "moveTo 5.5 2", "lineTo 5.7 2", "moveTo 7.2 2",
                   "lineTo 13.2 2", "moveTo 14.7 2", "lineTo 14.9 2", "moveTo 16.4 2",
                   "lineTo 19.4 2"}},
        {61, 21.8, {"moveTo 1 2", "lineTo 4 2", "moveTo 5.5 2", "lineTo 5.7 2", "moveTo 7.2 2",
                    "lineTo 7.4 2", "moveTo 8.9 2", "lineTo 14.9 2", "moveTo 16.4 2",
                    "lineTo 16.6 2", "moveTo 18.1 2", "lineTo 18.3 2", "moveTo 19.8 2",
                    "lineTo 22.8 2"}},
        {0, 5, {"moveTo 1 2", "lineTo 6 2"}},
        {4, 5, {"moveTo 1 2", "lineTo 6 2"}},
        // A break line shorter than its smallest step has no corner.
        {3, 3.5, {"moveTo 1 2", "lineTo 4.5 2"}},
        {0, 0, {"moveTo 1 2", "lineTo 1 2"}},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        display.segment(C_line_geometry({1, 2}, {1 + c.length, 2}), penWithLineType(c.lineType), 2);
        Lines expected{"setColor 4 " + std::to_string(c.lineType) + " 1 2 mode 2"};
        expected.insert(expected.end(), c.steps.begin(), c.steps.end());
        expected.push_back("flush");
        EXPECT_EQ(display.lines, expected) << "line type " << int(c.lineType);
    }
}

TEST(DisplaySegment, LongDashedSegmentHoldsWholePeriodsAndEndsWithHalfADash)
{
    // Length 70 along a diagonal: ten periods of dash 4 and gap 3.
    C_recording_display display;
    const C_point p1(-3, 5), d(42, 56);
    display.segment(C_line_geometry(p1, p1 + d), penWithLineType(1), 0);
    const std::vector<Step> steps = stepsOf(display.lines);
    EXPECT_EQ(countSteps(steps, "moveTo"), 11);
    EXPECT_EQ(countSteps(steps, "lineTo"), 11);
    expectNear(steps[1].p, p1 + d * (2.0 / 70), "", 1e-6);
    expectNear(steps[steps.size() - 2].p, p1 + d * (68.0 / 70), "", 1e-6);
    expectNear(steps.back().p, p1 + d, "", 1e-6);
}

TEST(DisplaySegment, BreakLineDrawsTheZigzagCornersThenTheEndPoint)
{
    const C_point p1(2, -1), p2(-28, 39);
    C_recording_display display;
    display.segment(C_line_geometry(p1, p2), penWithLineType(3), 0);

    C_recording_display expected;
    expected.setColor(penWithLineType(3), 0);
    expected.moveTo(p1);
    C_break_line zigzag(p1, p2);
    for (C_point corner; zigzag.nextPoint(corner);)
        expected.lineTo(corner);
    expected.lineTo(p2);
    expected.flush();
    EXPECT_GT(expected.lines.size(), 10u); // length 50: about ten corners
    EXPECT_EQ(display.lines, expected.lines);
}

TEST(DisplayInfiniteLine, ClipsToTheWindowUnlessTheSecondPointIsInside)
{
    // A window height of 297 makes the dots 0.3 long with gaps of 2.
    const C_box window(0, 0, 100, 100);
    const struct
    {
        const char *name;
        C_box window;
        C_line_geometry line;
        bool draws;
        C_point start, end;
    } cases[] = {
        {"second point outside", window, C_line_geometry({-50, 50}, {500, 50}), true, {0, 50},
         {100, 50}},
        {"second point inside", window, C_line_geometry({-50, 50}, {50, 50}), true, {-50, 50},
         {50, 50}},
        {"second point on the border", window, C_line_geometry({-50, 50}, {100, 50}), true,
         {0, 50}, {100, 50}},
        {"missing the window", window, C_line_geometry({-50, 150}, {50, 160}), false, {}, {}},
        {"all-zero window, second point on it", C_box(0, 0, 0, 0),
         C_line_geometry({-5, -5}, {0, 0}), false, {}, {}},
        {"all-zero window", C_box(0, 0, 0, 0), C_line_geometry({-5, -5}, {5, 5}), false, {}, {}},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        display.window = c.window;
        display.height = 297;
        display.infiniteLine(c.line, penWithLineType(0), 1);
        ASSERT_EQ(!display.lines.empty(), c.draws) << c.name;
        if (!c.draws)
            continue;
        EXPECT_EQ(display.lines.front(), "setColor 4 0 1 2 mode 1") << c.name;
        EXPECT_EQ(display.lines.back(), "flush") << c.name;
        const std::vector<Step> steps = stepsOf(display.lines);
        const double length = c.start.distance(c.end);
        const int periods = int(length / 2.3);
        EXPECT_EQ(countSteps(steps, "moveTo"), periods + 1) << c.name;
        expectNear(steps.front().p, c.start, "", 1e-6);
        const C_point direction = (c.end - c.start) / length;
        expectNear(steps[1].p, c.start + direction * (0.15 * length / (2.3 * periods)), "", 1e-6);
        expectNear(steps.back().p, c.end, "", 1e-6);
    }
}

TEST(DisplayInfiniteLine, DotsGrowWithTheWindowHeight)
{
    C_recording_display display;
    display.window = C_box(0, 0, 1000, 1000);
    display.height = 2970;
    display.infiniteLine(C_line_geometry({0, 500}, {2000, 500}), penWithLineType(0), 0);
    const std::vector<Step> steps = stepsOf(display.lines);
    // Unit 10: 43 periods of 23 on a length of 1000.
    EXPECT_EQ(countSteps(steps, "moveTo"), 44);
    expectNear(steps[1].p, C_point(1.5 * 1000 / (23 * 43), 500), "", 1e-6);
}

TEST(DisplayEllipticArc, TinySweepOrAxesDrawNothing)
{
    const struct
    {
        double a, b, span;
        bool draws;
    } cases[] = {
        {1, 1, 1e-6, false},  {1, 1, -1e-6, false}, {1e-6, -1e-6, 1, false},
        {1e-6, 2e-5, 1, true}, {1, 1, 2e-5, true},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        C_ellipse_geometry e = C_ellipse_geometry({0, 0}, c.a, c.b, 0, 0, c.span);
        display.ellipticArc(nullptr, e, penWithLineType(0), 0);
        EXPECT_EQ(!display.lines.empty(), c.draws) << c.a << ' ' << c.b << ' ' << c.span;
    }
}

TEST(DisplayEllipticArc, CoarseDeviceDrawsAFullTurnInTwoHalfTurns)
{
    // Resolution above twice the larger semi-axis: the step is a whole turn. The sweeps beyond
    // a turn are limited to it, and the start is brought into [0, 2 pi], in the record as well.
    const struct
    {
        double start, span, storedStart, storedSpan;
    } cases[] = {
        {0, 7, 0, 2 * pi},
        {-2 * pi, -8, 0, -2 * pi},
        {2 * pi, 2 * pi, 2 * pi, 2 * pi},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        display.deviceResolution = 4.5;
        C_ellipse_geometry e = C_ellipse_geometry({10, 20}, 2, 1, pi / 2, c.start, c.span);
        display.ellipse(e, penWithLineType(0), 0);
        EXPECT_EQ(display.lines, (Lines{"setColor 4 0 1 2 mode 0", "moveTo 10 22", "lineTo 10 18",
                                        "lineTo 10 22", "flush"}))
            << c.start << ' ' << c.span;
        EXPECT_NEAR(e.start, c.storedStart, 1e-12);
        EXPECT_DOUBLE_EQ(e.span, c.storedSpan);
    }

    // A wild start is reduced at once.
    C_recording_display display;
    C_ellipse_geometry e = C_ellipse_geometry({0, 0}, 1, 1, 0, -1e30, 1);
    display.ellipse(e, penWithLineType(0), 0);
    EXPECT_FALSE(display.lines.empty());
    EXPECT_GE(e.start, 0);
    EXPECT_LE(e.start, 2 * pi);
}

TEST(DisplayEllipticArc, ChordsStayWithinTheResolutionAlsoUnderAMatrix)
{
    // A circle of radius 100 at resolution 0.5 needs 32 chords; doubled by a matrix, the
    // resolution counts on the enlarged image and 45 are needed.
    C_matrix doubling;
    doubling.setScale(2, 2);
    const struct
    {
        const C_matrix *matrix;
        double radius;
        int chords;
    } cases[] = {{nullptr, 100, 32}, {&doubling, 200, 45}};
    for (const auto &c : cases) {
        C_recording_display display;
        C_ellipse_geometry e = C_ellipse_geometry({0, 0}, 100, 100, 0, 0, 2 * pi);
        display.ellipticArc(c.matrix, e, penWithLineType(0), 0);
        const std::vector<Step> steps = stepsOf(display.lines);
        EXPECT_EQ(countSteps(steps, "moveTo"), 1);
        EXPECT_EQ(countSteps(steps, "lineTo"), c.chords);
        for (const Step &s : steps)
            EXPECT_NEAR(s.p.length(), c.radius, 1e-6);
        expectNear(steps.back().p, steps.front().p, "", 1e-6);
    }
}

TEST(DisplayEllipticArc, DashedArcLaysWholePeriodsWithinTheSweep)
{
    // Radius 10 over half a turn: 4 periods of dash 4/28 and gap 3/28 of the sweep. A coarse
    // resolution makes every dash one chord, so the points are the dash ends.
    const double fractions[] = {0, 2, 5, 9, 12, 16, 19, 23, 26, 28};
    for (const double sweep : {pi, -pi}) {
        C_recording_display display;
        display.deviceResolution = 100;
        C_ellipse_geometry e = C_ellipse_geometry({0, 0}, 10, 10, 0, 0, sweep);
        display.ellipticArc(nullptr, e, penWithLineType(1), 0);
        const std::vector<Step> steps = stepsOf(display.lines);
        ASSERT_EQ(steps.size(), std::size(fractions)) << sweep;
        for (size_t i = 0; i < steps.size(); ++i) {
            const double angle = sweep * fractions[i] / 28;
            EXPECT_EQ(steps[i].op, i % 2 ? "lineTo" : "moveTo") << i;
            expectNear(steps[i].p, C_point(10 * std::cos(angle), 10 * std::sin(angle)), "", 1e-6);
        }
    }
}

TEST(DisplayEllipticArc, DashDotArcEndsOnTheSweep)
{
    // A dash-dot quarter circle of radius 20: the minimum count 1 is below the 3 periods that
    // fit; the last point is the arc's end and nothing passes it.
    C_recording_display display;
    display.deviceResolution = 100;
    C_ellipse_geometry e = C_ellipse_geometry({0, 0}, 20, 20, 0, 0, pi / 2);
    display.ellipticArc(nullptr, e, penWithLineType(2), 0);
    const std::vector<Step> steps = stepsOf(display.lines);
    EXPECT_EQ(countSteps(steps, "moveTo"), 1 + 3 * 2);
    for (const Step &s : steps)
        EXPECT_GE(s.p.y, -1e-9);
    expectNear(steps.back().p, C_point(0, 20), "", 1e-6);
}

TEST(DisplayArc, ArcsGoThroughTheEllipseWithTheirMatrix)
{
    C_arc_geometry arc({1, 1}, 2, 0, pi / 2);
    C_matrix shift;
    shift.setTranslation({10, 0});
    const struct
    {
        bool transformed;
        Lines expected;
    } cases[] = {
        {false, {"setColor 4 0 1 2 mode 0", "moveTo 3 1", "lineTo 1 3", "flush"}},
        {true, {"setColor 4 0 1 2 mode 0", "moveTo 13 1", "lineTo 11 3", "flush"}},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        display.deviceResolution = 5;
        if (c.transformed)
            display.arcTransformed(&shift, arc, penWithLineType(0), 0);
        else
            display.arc(arc, penWithLineType(0), 0);
        EXPECT_EQ(display.lines, c.expected);
    }
}

// ---- bounded work on wild numbers ----

TEST(DisplayBounds, NonFiniteGeometryDrawsNothing)
{
    const double nan = std::nan(""), inf = INFINITY;
    for (const C_line_geometry &line :
         {C_line_geometry({nan, 0}, {1, 1}), C_line_geometry({0, 0}, {inf, 1}),
          C_line_geometry({-1e308, 0}, {1e308, 0})}) {
        for (uint8_t lineType : {0, 1, 3}) {
            C_recording_display display;
            display.segment(line, penWithLineType(lineType), 0);
            EXPECT_TRUE(display.lines.empty()) << line.p1 << ' ' << line.p2;
        }
    }
    const C_ellipse_geometry ellipses[] = {
        C_ellipse_geometry({0, 0}, 1, 1, 0, nan, 1), C_ellipse_geometry({0, 0}, 1, 1, 0, 0, nan),
        C_ellipse_geometry({0, 0}, inf, 1, 0, 0, 1), C_ellipse_geometry({nan, 0}, 1, 1, 0, 0, 1),
        C_ellipse_geometry({0, 0}, 1, 1, inf, 0, 1), C_ellipse_geometry({0, 0}, 1, 1, 0, inf, 1)};
    for (C_ellipse_geometry e : ellipses) {
        C_recording_display display;
        display.ellipticArc(nullptr, e, penWithLineType(1), 0);
        EXPECT_TRUE(display.lines.empty()) << e.cp << ' ' << e.a << ' ' << e.start << ' ' << e.span;
    }
}

TEST(DisplayBounds, DashesAreLaidOnlyWhereTheWindowShowsThem)
{
    // 1000 periods of dash-dot; the window shows a few of them.
    const C_line_geometry line({0, 0}, {9200, 0});
    const C_box window(3000, -5, 3100, 5);
    const auto inWindow = [&window](const std::vector<Step> &steps) {
        std::vector<Step> shown;
        for (const Step &step : steps)
            if (window.containsPoint(step.p))
                shown.push_back(step);
        return shown;
    };
    C_recording_display whole, clipped;
    clipped.window = window;
    whole.segment(line, penWithLineType(2), 0);
    clipped.segment(line, penWithLineType(2), 0);
    const std::vector<Step> expected = inWindow(stepsOf(whole.lines));
    const std::vector<Step> drawn = stepsOf(clipped.lines);
    const std::vector<Step> shown = inWindow(drawn);
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].op, expected[i].op) << i;
        expectNear(shown[i].p, expected[i].p, "", 1e-6);
    }
    EXPECT_LE(drawn.size(), shown.size() + 8); // the periods at both edges, the two ends
    EXPECT_EQ(drawn.back().p, line.p2);

    // A line of length 1e9 across a window of 100: a few dozen steps, not a few hundred million.
    C_recording_display far;
    far.window = C_box(0, -5, 100, 5);
    far.segment(C_line_geometry({-5e8, 0}, {5e8, 0}), penWithLineType(1), 0);
    EXPECT_LT(far.lines.size(), 100u);
    // Without a window a line with too many periods is drawn solid.
    C_recording_display none;
    none.segment(C_line_geometry({-5e8, 0}, {5e8, 0}), penWithLineType(1), 0);
    EXPECT_EQ(none.lines, (Lines{"setColor 4 1 1 2 mode 0", "moveTo -500000000 0",
                                 "lineTo 500000000 0", "flush"}));
    // Dashes shorter than a pixel of the device are drawn solid: a whole drawing in view does
    // not lay millions of periods that no pixel could show.
    C_recording_display coarse;
    coarse.deviceResolution = 50.0;
    coarse.segment(C_line_geometry({0, 0}, {1000, 0}), penWithLineType(1), 0);
    EXPECT_EQ(coarse.lines,
              (Lines{"setColor 4 1 1 2 mode 0", "moveTo 0 0", "lineTo 1000 0", "flush"}));
    coarse.lines.clear();
    coarse.deviceResolution = 5.0;
    coarse.segment(C_line_geometry({0, 0}, {1000, 0}), penWithLineType(1), 0);
    EXPECT_GT(coarse.lines.size(), 100u);
    // A segment wholly outside the window draws nothing.
    C_recording_display outside;
    outside.window = C_box(0, 0, 10, 10);
    outside.segment(C_line_geometry({20, 0}, {30, 10}), penWithLineType(3), 0);
    EXPECT_TRUE(outside.lines.empty());
}

TEST(DisplayBounds, ArcsAreStrokedOnlyWhereTheWindowShowsThem)
{
    // A circle of radius 1e9 whose top runs through the window: the points lie on the circle
    // and in the window, from its right edge to its left, and there are few of them.
    const double r = 1e9;
    C_recording_display display;
    display.window = C_box(-100, 0, 100, 50);
    C_ellipse_geometry e = C_ellipse_geometry({0, 25 - r}, r, r, 0, 0, 2 * pi);
    display.ellipticArc(nullptr, e, penWithLineType(0), 0);
    const std::vector<Step> steps = stepsOf(display.lines);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_LT(steps.size(), 50u);
    expectNear(steps.front().p, C_point(100, 25), "", 1e-3);
    expectNear(steps.back().p, C_point(-100, 25), "", 1e-3);
    for (const Step &step : steps)
        EXPECT_NEAR(step.p.y, 25, 1e-3);

    // An ellipse under a matrix, cut by the window: what is drawn lies on the mapped ellipse and
    // in the window (widened by the resolution).
    C_matrix turn;
    turn.setRotationTranslation(pi / 6, {5, 5});
    C_recording_display cut;
    cut.window = C_box(0, 0, 40, 40);
    C_ellipse_geometry tilted = C_ellipse_geometry({0, 0}, 30, 10, 0, 0, 2 * pi);
    cut.ellipticArc(&turn, tilted, penWithLineType(0), 0);
    const std::vector<Step> drawn = stepsOf(cut.lines);
    ASSERT_GT(countSteps(drawn, "lineTo"), 3);
    for (const Step &step : drawn) {
        const C_point d = step.p - C_point(5, 5);
        const double c = std::cos(-pi / 6), s = std::sin(-pi / 6);
        const C_point q(c * d.x - s * d.y, s * d.x + c * d.y);
        EXPECT_NEAR(q.x * q.x / 900 + q.y * q.y / 100, 1, 1e-9) << step.p;
        EXPECT_TRUE(C_box(-0.5, -0.5, 40.5, 40.5).containsPoint(step.p)) << step.p;
    }
}

TEST(DisplayBounds, HugeArcsGetABoundedNumberOfPoints)
{
    // Radii far beyond any drawing, with and without a window, solid and dashed.
    for (const double r : {1e12, 1e20, 1e300}) {
        for (const C_box &window : {C_box(), C_box(0, 0, 420, 297)}) {
            for (uint8_t lineType : {0, 2}) {
                C_recording_display display;
                display.window = window;
                C_ellipse_geometry e = C_ellipse_geometry({200, 150 - r}, r, r, 0, 1, 5);
                display.ellipticArc(nullptr, e, penWithLineType(lineType), 0);
                EXPECT_LT(display.lines.size(), 10000u) << r << ' ' << int(lineType);
            }
        }
    }
}

TEST(DisplayCubic, AppendsEndsOfFlatEnoughIntervalsFirstHalfFirst)
{
    // Resolution 0.5: an interval is accepted while |P''| h^2 < 5 at both ends.
    const struct
    {
        const char *name;
        C_point a, b, c, d;
        std::vector<C_point> expected;
    } cases[] = {
        {"straight", {0, 0}, {0, 0}, {3, 4}, {1, 1}, {{4, 5}}},
        {"parabola", {0, 0}, {0, 8}, {1, 0}, {0, 0}, {{0.5, 2}, {1, 8}}},
        // The bend grows with t: only the second half is divided again.
        {"cubic", {4, 0}, {0, 0}, {0, 1}, {0, 0}, {{0.5, 0.5}, {1.6875, 0.75}, {4, 1}}},
    };
    for (const auto &c : cases) {
        C_recording_display display;
        C_mplist points;
        points.append({-1, -1});
        display.cubic(c.a, c.b, c.c, c.d, points);
        EXPECT_TRUE(display.lines.empty()) << c.name;
        ASSERT_EQ(points.count(), int(c.expected.size()) + 1) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            expectNear(points[int(i) + 1], c.expected[i], "", 1e-6);
    }
}
