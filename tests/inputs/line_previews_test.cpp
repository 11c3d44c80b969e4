#include "inputs/line_previews.h"

#include "controller/asm_data.h"
#include "elements/line.h"
#include "support/preview_display.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "support/angles.h"
#include "support/point_checks.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The snap binds the cursor to the nearest right angle of a rotated system first, to the axes of
// the axonometric plane (5: 30 and 90 degrees by default) second, and leaves it alone otherwise.
TEST(AxisSnapped, FollowsTheRotatedSystemThenTheAxonometricPlane)
{
    const ProgramStateGuard programState;
    struct Case
    {
        const char *name;
        bool rotated;
        bool axonometric;
        C_point cursor;
        C_point expected;
    };
    const C_point base(1, 2);
    const Case cases[] = {
        {"neither", false, false, {7, 5}, {7, 5}},
        // 5 along 30 degrees plus 1 off it snaps onto 30 degrees.
        {"rotated, near 30", true, false, base + along(30 * degree, 5) + along(120 * degree, 1),
         base + along(30 * degree, 5)},
        {"rotated, near 120", true, false, base + along(120 * degree, 4) + along(30 * degree, 1),
         base + along(120 * degree, 4)},
        {"rotated, near 210", true, false, base + along(210 * degree, 3) + along(300 * degree, 1),
         base + along(210 * degree, 3)},
        {"rotation before axonometry", true, true,
         base + along(30 * degree, 5) + along(120 * degree, 1), base + along(30 * degree, 5)},
        // The components along the plane's axes 30 and 90 degrees: the larger one is kept.
        {"axonometric, first axis", false, true, base + along(30 * degree, 6) + along(90 * degree, 2),
         base + along(30 * degree, 6)},
        {"axonometric, second axis", false, true,
         base + along(30 * degree, 2) + along(90 * degree, -6), base + along(90 * degree, -6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rotated)
            settings().setCoordRotation(30 * degree);
        else
            settings().clearCoordRotation();
        axonometry().setMode(c.axonometric ? 1 : 0);
        expectNear(axisSnapped(base, c.cursor), c.expected);
    }
}

TEST_F(FeedbackTest, LineRunsFromTheLatestPointToTheCursorInTheCurrentAttributes)
{
    *settings().getCurrentAttributes() = {3, 1, 2, 4, 1.0};
    C_asm_data data;
    collect(data, {{0, 0}, {1, 2}});
    C_line_feedback().feedback(&data, C_point(7, 5), feedbackDraw);
    expectSegments(display.drawn, {{{1, 2}, {7, 5}}});
    const C_pen_record &pen = display.drawn[0].pen;
    EXPECT_EQ((std::vector<int>{pen.colour, pen.lineType, pen.pen, pen.layer}),
              (std::vector<int>{3, 1, 2, 4}));
}

// In a system rotated by 30 degrees the snapped previews run along 30 or 120 degrees, whichever
// is nearer to the cursor, never towards the raw cursor.
TEST_F(FeedbackTest, SnappedPreviewsFollowTheRotatedSystem)
{
    settings().setCoordRotation(30 * degree);
    const C_point base(1, 2);
    struct Case
    {
        C_point cursor;
        C_point end;
    };
    const Case cases[] = {
        {base + along(30 * degree, 5) + along(120 * degree, 2), base + along(30 * degree, 5)},
        {base + along(120 * degree, 5) + along(30 * degree, -2), base + along(120 * degree, 5)},
    };
    for (const Case &c : cases) {
        display.drawn.clear();
        C_asm_data data;
        data.pushPoint(base);
        C_snapped_line_feedback().feedback(&data, c.cursor, 3);
        expectSegments(display.drawn, {{base, c.end}});

        display.drawn.clear();
        C_infinite_line_feedback().feedback(&data, c.cursor, 3);
        ASSERT_EQ(display.drawn.size(), 1u);
        EXPECT_EQ(display.drawn[0].kind, "infiniteLine");
        expectNear(display.drawn[0].line.p1, base);
        expectNear(display.drawn[0].line.p2, c.end);
    }
}

// The centred line shows the half opposite the cursor, in the plain echo attributes; only the
// rotated system binds the cursor, the axonometric axes do not.
TEST_F(FeedbackTest, CentredLineIsTheCursorMirroredThroughThePoint)
{
    *settings().getCurrentAttributes() = {3, 1, 2, 4, 1.0};
    struct Case
    {
        const char *name;
        bool rotated;
        bool axonometric;
        C_line_geometry expected;
    };
    const Case cases[] = {
        {"plain", false, false, {{7, 6}, {10, 10}}},
        {"rotated by 0 degrees", true, false, {{10, 6}, {10, 10}}},
        {"axonometric", false, true, {{7, 6}, {10, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.drawn.clear();
        if (c.rotated)
            settings().setCoordRotation(0.0);
        else
            settings().clearCoordRotation();
        axonometry().setMode(c.axonometric ? 1 : 0);
        C_asm_data data;
        data.pushPoint({10, 10});
        C_centred_line_feedback().feedback(&data, C_point(13, 14), feedbackDraw);
        expectSegments(display.drawn, {c.expected});
        EXPECT_EQ(display.drawn[0].pen.pen, 1);
        EXPECT_EQ(display.drawn[0].pen.layer, 1);
    }
}

// A = (0, 0) and the cursor C: mode 0 draws the whole rectangle, mode 1 the side on A's
// horizontal and the one up to C, mode 2 the side on A's vertical and the one across to C.
TEST_F(FeedbackTest, RectangleModesChooseTheSides)
{
    struct Case
    {
        int mode;
        C_point cursor;
        std::vector<C_line_geometry> expected;
    };
    const Case cases[] = {
        {0, {4, 3}, {{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}, {{0, 0}, {0, 3}}, {{0, 3}, {4, 3}}}},
        {1, {4, 3}, {{{0, 0}, {4, 0}}, {{4, 0}, {4, 3}}}},
        {2, {4, 3}, {{{0, 0}, {0, 3}}, {{0, 3}, {4, 3}}}},
        // Steeper than 45 degrees: B still lies on A's horizontal.
        {1, {3, 4}, {{{0, 0}, {3, 0}}, {{3, 0}, {3, 4}}}},
        {2, {3, 4}, {{{0, 0}, {0, 4}}, {{0, 4}, {3, 4}}}},
        {1, {-3, -4}, {{{0, 0}, {-3, 0}}, {{-3, 0}, {-3, -4}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " cursor " << c.cursor);
        display.drawn.clear();
        settings().setRectangleMode(c.mode);
        C_asm_data data;
        data.pushPoint({0, 0});
        C_rectangle_feedback().feedback(&data, c.cursor, 3);
        expectSegments(display.drawn, c.expected);
    }
}

TEST_F(FeedbackTest, RectangleTurnsWithTheRotatedSystem)
{
    settings().setCoordRotation(30 * degree);
    const C_point b = along(30 * degree, 4);
    const C_point d = along(120 * degree, 3);
    C_asm_data data;
    data.pushPoint({0, 0});
    C_rectangle_feedback().feedback(&data, b + d, feedbackDraw);
    // B off A's horizontal: the two corners change places.
    expectSegments(display.drawn, {{{0, 0}, d}, {d, b + d}, {{0, 0}, b}, {b, b + d}});
}

// In the axonometric mode the rectangle is the parallelogram along the current plane's axes
// (plane 5 by default: 30 and 90 degrees).
TEST_F(FeedbackTest, AxonometricRectangleFollowsThePlaneAxes)
{
    axonometry().setMode(1);
    const C_point a(1, 1);
    const C_point alongFirst = along(30 * degree, 4);
    const C_point alongSecond = along(90 * degree, 3);
    C_asm_data data;
    data.pushPoint(a);
    C_rectangle_feedback().feedback(&data, a + alongFirst + alongSecond, feedbackDraw);
    const C_point c = a + alongFirst + alongSecond;
    expectSegments(display.drawn, {{a, a + alongSecond},
                                   {a + alongSecond, c},
                                   {a, a + alongFirst},
                                   {a + alongFirst, c}});
}

// Points collected (0, 0), (10, 0), (10, 4); point 0 is (10, 4). The projected line runs from
// point 0 to the cursor's foot on the line through point 0 and point 1 (point 2 with a value);
// the projected segment takes the line from point 1 to point 0 (to point 2 with a value).
TEST_F(FeedbackTest, ProjectedPreviewsEndAtTheFootOfTheCursor)
{
    struct Case
    {
        const char *name;
        std::function<C_asm_feedback *()> make;
        double value;
        C_point cursor;
        C_point foot;
    };
    const Case cases[] = {
        {"line", [] { return new C_projected_line_feedback; }, 0, {7, 9}, {10, 9}},
        {"segment", [] { return new C_projected_segment_feedback; }, 0, {7, 9}, {10, 9}},
        {"line, value", [] { return new C_projected_line_feedback; }, 1, {3, 7}, {5, 2}},
        {"segment, value", [] { return new C_projected_segment_feedback; }, 1, {3, 5}, {3, 0}},
        {"line, cursor on it", [] { return new C_projected_line_feedback; }, 0, {10, -3},
         {10, -3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.drawn.clear();
        C_asm_data data;
        collect(data, {{0, 0}, {10, 0}, {10, 4}});
        data.setValue(c.value);
        std::unique_ptr<C_asm_feedback>(c.make())->feedback(&data, c.cursor, feedbackDraw);
        expectSegments(display.drawn, {{{10, 4}, c.foot}});
    }
}

TEST_F(FeedbackTest, PerpendicularRunsFromThePickedElementToTheCursor)
{
    C_asm_data data;
    C_perpendicular_to_element_feedback feedback;
    feedback.feedback(&data, C_point(4, 3), feedbackDraw);
    EXPECT_TRUE(blank());

    CLINE picked(C_point(0, 0), C_point(10, 0));
    data.insertElement(&picked);
    feedback.feedback(&data, C_point(14, 3), feedbackDraw);
    expectSegments(display.drawn, {{{14, 0}, {14, 3}}});
}

} // namespace
