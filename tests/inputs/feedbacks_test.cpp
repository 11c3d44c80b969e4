#include "inputs/feedbacks.h"

#include "inputs/line_previews.h"
#include "controller/asm_data.h"
#include "elements/line.h"
#include "support/preview_display.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

C_asm_data &pushAll(C_asm_data &data, const std::vector<C_point> &points)
{
    for (const C_point &p : points)
        data.pushPoint(p);
    return data;
}

// Every drawing feedback: the remove bit alone only hides the old rubber band (echo mode 0,
// nothing drawn, no fresh echo asked for); the draw bit asks for a fresh outline echo and draws.
TEST_F(FeedbackTest, DrawingFeedbacksHideOnRemoveAndDrawAFreshEchoOnDraw)
{
    struct Case
    {
        const char *name;
        std::function<C_asm_feedback *()> make;
    };
    const Case cases[] = {
        {"rubber rectangle", [] { return new C_rubber_rect_feedback; }},
        {"rubber polygon", [] { return new C_point_marker_feedback; }},
        {"line", [] { return new C_line_feedback; }},
        {"snapped line", [] { return new C_snapped_line_feedback; }},
        {"infinite line", [] { return new C_infinite_line_feedback; }},
        {"centred line", [] { return new C_centred_line_feedback; }},
        {"rectangle", [] { return new C_rectangle_feedback; }},
        {"projected line", [] { return new C_projected_line_feedback; }},
        {"projected segment", [] { return new C_projected_segment_feedback; }},
        {"perpendicular to element", [] { return new C_perpendicular_to_element_feedback; }},
    };
    CLINE picked(C_point(0, 0), C_point(10, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<C_asm_feedback> feedback(c.make());
        C_asm_data data;
        pushAll(data, {{0, 0}, {10, 0}, {10, 5}});
        data.insertElement(&picked);
        const C_point cursor(3, 7);
        C_surface_state &state = surfaceState();
        display.lines.clear();
        display.drawn.clear();

        state.echoMode = 1;
        state.newEcho = 0;
        feedback->feedback(&data, cursor, feedbackRemove);
        EXPECT_EQ(state.echoMode, 0);
        EXPECT_EQ(state.newEcho, 0);
        EXPECT_TRUE(blank());

        for (unsigned char mode : {feedbackDraw, static_cast<unsigned char>(3)}) {
            state.newEcho = 0;
            feedback->feedback(&data, cursor, mode);
            EXPECT_EQ(state.echoMode, 1);
            EXPECT_EQ(state.newEcho, 1);
            EXPECT_FALSE(blank());
        }
    }
}

// The base, the no-preview feedback and the point crosses leave the echo switches alone; the
// crosses mark every collected point, latest first, and are never taken away.
TEST_F(FeedbackTest, FeedbacksThatLeaveTheEchoAlone)
{
    C_asm_data data;
    pushAll(data, {{1, 2}, {3, 4}});
    C_surface_state &state = surfaceState();
    state.echoMode = 1;
    state.newEcho = 0;

    C_asm_feedback base;
    C_no_preview_feedback none;
    C_collected_points_feedback crosses;
    const std::vector<C_asm_feedback *> silent = {&base, &none};
    for (C_asm_feedback *feedback : silent)
        feedback->feedback(&data, C_point(9, 9), 3);
    crosses.feedback(&data, C_point(9, 9), feedbackRemove);
    EXPECT_TRUE(blank());

    crosses.feedback(&data, C_point(9, 9), 3);
    EXPECT_EQ(display.lines, (Lines{"markerCross 3 4 mode 2", "markerCross 1 2 mode 2"}));
    EXPECT_EQ(state.echoMode, 1);
    EXPECT_EQ(state.newEcho, 0);
}

// The rubber rectangle is the box of the two corners, drawn from its minimum corner round, so
// the cursor below and left of the point gives the same rectangle as the two swapped.
TEST_F(FeedbackTest, RubberRectangleIsNormalised)
{
    const Lines expected = {"setColor 0 0 1 1 mode 2", "moveTo 1 2", "lineTo 1 4", "lineTo 5 4",
                            "lineTo 5 2",              "lineTo 1 2", "flush"};
    const C_point corners[][2] = {{{5, 4}, {1, 2}}, {{1, 2}, {5, 4}}, {{1, 4}, {5, 2}}};
    for (const auto &corner : corners) {
        display.lines.clear();
        C_asm_data data;
        data.pushPoint(corner[0]);
        C_rubber_rect_feedback().feedback(&data, corner[1], feedbackDraw);
        EXPECT_EQ(display.lines, expected);
    }
}

// The rubber polygon: a dot at the cursor without points, the line from the one point to the
// cursor, else the closed polygon from the cursor through the points, latest first.
TEST_F(FeedbackTest, RubberPolygonThroughTheCollectedPoints)
{
    struct Case
    {
        std::vector<C_point> points; // in the order collected
        Lines expected;
    };
    const Case cases[] = {
        {{}, {"setColor 0 0 1 1 mode 2", "moveTo 9 8", "lineTo 9 8", "flush"}},
        {{{1, 1}}, {"setColor 0 0 1 1 mode 2", "moveTo 1 1", "lineTo 9 8", "flush"}},
        {{{1, 1}, {2, 2}, {3, 1}},
         {"setColor 0 0 1 1 mode 2", "moveTo 9 8", "lineTo 3 1", "lineTo 2 2", "lineTo 1 1",
          "lineTo 9 8", "flush"}},
    };
    for (const Case &c : cases) {
        display.lines.clear();
        C_asm_data data;
        pushAll(data, c.points);
        C_point_marker_feedback().feedback(&data, C_point(9, 8), 3);
        EXPECT_EQ(display.lines, c.expected);
    }
}

} // namespace
