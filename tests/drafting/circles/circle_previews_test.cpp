/*
 * Tests the angle rule for an arc through three directions and the shapes that the circle, arc and
 * slot previews draw. A preview test collects points in a C_asm_data, passes it with a cursor
 * position to feedback, and reads back what the fixture's display recorded as arcs, segments and
 * marker lines. That record builds up from call to call, so a test that draws several independent
 * cases clears it in between. Angles are in radians; the tables hold degrees and convert on use.
 */
#include "drafting/circles/circle_previews.h"

#include "controller/asm_data.h"
#include "support/preview_display.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/point_checks.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

C_point polar(const C_point &centre, double r, double angle)
{
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
}

// Start and span are compared as plain numbers, not modulo a full turn: a start of 370 degrees
// does not match 10. The sign of the span is the arc's direction, so 180 and -180 differ too.
void expectArc(const C_arc_geometry &arc, const C_point &centre, double r, double start,
               double span)
{
    expectNear(arc.cp, centre);
    EXPECT_NEAR(arc.rad, r, 1e-9);
    EXPECT_NEAR(arc.start, start, 1e-9);
    EXPECT_NEAR(arc.span, span, 1e-9);
}

TEST(SweepThrough, HoldsTheMiddleDirectionAndCountsABoundAsInside)
{
    struct Case
    {
        const char *name;
        double a0, a1, a2;
        double start, span;
    };
    const Case cases[] = {
        {"counter-clockwise", 0, 90, 180, 0, 180},
        {"clockwise", 90, 45, 0, 90, -90},
        {"the long way round from the end", 90, 270, 180, 180, 270},
        {"the long way round from the start", 270, 0, 90, 270, 180},
        {"middle on a bound", 0, 0, 180, 0, 180},
        {"start and end in one direction", 45, 200, 45, 45, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1 radian, so a result that sweepThrough leaves unwritten fails the
        // checks.
        double start = -1, span = -1;
        sweepThrough(c.a0 * degree, c.a1 * degree, c.a2 * degree, start, span);
        EXPECT_NEAR(start, c.start * degree, 1e-12);
        EXPECT_NEAR(span, c.span * degree, 1e-12);
    }
}

// The span runs counter-clockwise from the start direction to the cursor's: just past the start
// it is nearly 0, just before it nearly a full turn, never negative.
TEST_F(FeedbackTest, TheCentreArcRunsCounterClockwiseToTheCursorDirection)
{
    const C_point centre(2, 1);
    const double start = 30 * degree;
    for (double cursorAngle : {31.0, 29.0, 210.0, 0.0}) {
        SCOPED_TRACE(cursorAngle);
        display.arcs.clear();
        display.lines.clear();
        C_asm_data data;
        collect(data, {centre, polar(centre, 4, start)});
        // The cursor is 9 from the centre while the arc keeps radius 4, so only the cursor's
        // direction may count.
        C_centre_arc_feedback().feedback(&data, polar(centre, 9, cursorAngle * degree),
                                         feedbackDraw);
        // Stops the test here when nothing was drawn, before arcs[0] is read from an empty vector.
        ASSERT_EQ(display.arcs.size(), 1u);
        // fmod keeps the sign of its first argument, so a full turn is added first: 29 - 30 gives
        // -1, then 359 degrees.
        const double span = std::fmod(cursorAngle * degree - start + 2 * pi, 2 * pi);
        expectArc(display.arcs[0], centre, 4, start, span);
        // Both collected points are marked.
        EXPECT_EQ(display.lines.size(), 2u);
    }
}

TEST_F(FeedbackTest, TheThreePointArcPassesThroughTheMiddlePoint)
{
    struct Case
    {
        const char *name;
        double first, middle, cursor; // directions about the origin, radius 5
        double start, span;
    };
    const Case cases[] = {
        {"counter-clockwise", 10, 100, 190, 10, 180},
        {"clockwise", 190, 100, 10, 190, -180},
        {"middle outside the range: the complement", 10, 280, 100, 100, 270},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.arcs.clear();
        C_asm_data data;
        collect(data, {polar({0, 0}, 5, c.first * degree), polar({0, 0}, 5, c.middle * degree)});
        C_arc_3p_feedback().feedback(&data, polar({0, 0}, 5, c.cursor * degree), feedbackDraw);
        ASSERT_EQ(display.arcs.size(), 1u);
        expectArc(display.arcs[0], {0, 0}, 5, c.start * degree, c.span * degree);
    }
}

TEST_F(FeedbackTest, TheThreePointCircleKeepsItsCentreWhileThePointsLieOnALine)
{
    C_asm_data data;
    collect(data, {{0, 0}, {10, 0}});
    // One object must serve both calls, because the second result depends on the first. The cursor
    // (5, 5) gives centre (5, 0) and radius 5; (20, 0) is in line with the two points and defines
    // no circle, so the earlier one is expected again.
    C_circle_3p_feedback preview;
    preview.feedback(&data, C_point(5, 5), feedbackDraw);
    preview.feedback(&data, C_point(20, 0), feedbackDraw);
    ASSERT_EQ(display.arcs.size(), 2u);
    expectArc(display.arcs[0], {5, 0}, 5, 0, 2 * pi);
    expectArc(display.arcs[1], {5, 0}, 5, 0, 2 * pi);
}

// The half circles lie away from each other and the sides join the left and the right ends,
// seen from the first centre towards the cursor; one cross marks the first centre.
TEST_F(FeedbackTest, TheSlotJoinsTwoHalfCirclesAboutTheFirstCentreAndTheCursor)
{
    C_asm_data data;
    collect(data, {{0, 0}, {0, 3}});
    C_slot_feedback().feedback(&data, C_point(10, 0), feedbackDraw);
    ASSERT_EQ(display.arcs.size(), 2u);
    expectArc(display.arcs[0], {0, 0}, 3, pi / 2, pi);
    expectArc(display.arcs[1], {10, 0}, 3, 3 * pi / 2, pi);
    expectSegments(display.drawn, {{{0, 3}, {10, 3}}, {{0, -3}, {10, -3}}});
    EXPECT_EQ(display.lines, (std::vector<std::string>{"markerCross 0 0 mode 2"}));
}

// The circle and then its centre lines, 1.3 radii long, turned by the coordinate rotation and
// drawn dash-dotted; the three-point preview marks its points, the other says what a typed value
// means.
TEST_F(FeedbackTest, TheCircleWithAxesShowsItsCentreLinesTurnedByTheCoordinateRotation)
{
    settings().setCoordRotation(pi / 2);
    C_asm_data data;
    collect(data, {{0, 0}});
    C_axis_circle_feedback().feedback(&data, C_point(0, 10), feedbackDraw);
    ASSERT_EQ(display.arcs.size(), 1u);
    expectArc(display.arcs[0], {0, 0}, 10, 0, previewFullSpan);
    // Radius 10 gives a length of 13. The quarter turn takes the left end (-13, 0) to (0, -13) and
    // the upper end (0, 13) to (-13, 0).
    expectSegments(display.drawn, {{{0, 0}, {0, -13}}, {{0, 0}, {0, 13}}, {{0, 0}, {-13, 0}},
                                   {{0, 0}, {13, 0}}});
    for (const auto &segment : display.drawn)
        EXPECT_EQ(segment.pen.lineType, 2);
    EXPECT_TRUE(display.lines.empty());

    display = C_preview_display();
    // Adds to the point already in data, so the preview has (0, 0) and (20, 0); with the cursor at
    // (10, 10) the circle has centre (10, 0) and radius 10.
    collect(data, {{20, 0}});
    C_axis_circle_3p_feedback().feedback(&data, C_point(10, 10), feedbackDraw);
    ASSERT_EQ(display.arcs.size(), 1u);
    expectArc(display.arcs[0], {10, 0}, 10, 0, 2 * pi);
    EXPECT_EQ(display.drawn.size(), 4u);
    EXPECT_EQ(display.lines, (std::vector<std::string>{"markerCross 20 0 mode 2",
                                                       "markerCross 0 0 mode 2"}));
}

TEST_F(FeedbackTest, TheCirclePreviewsDrawNothingWithoutTheDrawBit)
{
    C_asm_data data;
    // These points and the cursor (5, 5) do define a circle, so a blank display comes from the
    // mode and not from unusable input.
    collect(data, {{0, 0}, {10, 0}});
    C_circle_3p_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    C_arc_3p_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    C_centre_arc_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    C_slot_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    C_axis_circle_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    C_axis_circle_3p_feedback().feedback(&data, C_point(5, 5), feedbackRemove);
    EXPECT_TRUE(blank());
}

} // namespace
