#pragma once

#include "controller/automaton.h"
#include "devices/display.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "settings/view_hooks.h"

#include <array>
#include <vector>

// The previews every drawing feedback shares and the generic ones of the command catalogue.
//
// A drawing feedback follows one pattern: the remove bit sets the echo mode to 0, so the old
// rubber band is gone at the next repaint (nothing is erased pixel by pixel); the draw bit asks
// for a fresh outline echo and draws the new rubber band into it in the echo drawing mode.

// The pen record of the rubber bands drawn through moveTo and lineTo: the default attributes.
// The display draws echoes in its own colour and thinnest pen; only the solid line type counts.
extern const C_attributes echoAttributes;

// The common start of a drawing feedback: the remove bit takes the old preview away (the outline
// echo is no longer shown); true when the draw bit asks for a new one, for which a fresh outline
// echo is begun that replaces the old one at the next echo colour setting.
bool startPreview(unsigned char mode);

// The settings' current attributes as they stand when the preview is drawn.
C_pen_record currentPen();

// The segment drawn on the main display in the echo drawing mode.
void drawSegment(const C_line_geometry &line, const C_pen_record &pen);

// The arms of a centre cross, from the centre to each end, in the current attributes with line
// type 2.
void drawCentreLines(const C_point &centre, const std::array<C_point, 4> &ends);

// A cross on every collected point, from point 0 to the oldest, on the main display.
void markCollectedPoints(C_asm_data *data);

// One rubber polyline through the points in the echo pen, on the main display.
void drawEchoPolyline(const std::vector<C_point> &points);

// A state without a preview where the catalogue asks for one of its own kind.
class C_no_preview_feedback : public C_asm_feedback
{
};

// While a corner of a screen rectangle is sought, the pointer shows that corner as the busy
// cursor; the step that takes the rectangle gives it up.
class C_corner_cursor_feedback : public C_asm_feedback
{
public:
    explicit C_corner_cursor_feedback(T_cursor corner) : corner(corner) {}
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    T_cursor corner;
};

class C_upper_left_cursor_feedback : public C_corner_cursor_feedback
{
public:
    C_upper_left_cursor_feedback() : C_corner_cursor_feedback(cursorUpperLeft) {}
};

class C_lower_right_cursor_feedback : public C_corner_cursor_feedback
{
public:
    C_lower_right_cursor_feedback() : C_corner_cursor_feedback(cursorLowerRight) {}
};

// The arms of a centre cross, from the centre to each end, in the current attributes with line
// type 2.
void drawCentreLines(const C_point &centre, const std::array<C_point, 4> &ends);

// A cross on every collected point. The crosses join whatever echo target is current and are
// never taken away by the feedback: right after a state change they land in the drawing's image,
// where the next redraw removes them.
class C_collected_points_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The rubber polygon through the collected points: with one point the line from it to the
// cursor, else the closed polygon cursor, latest point, ..., first point, cursor (a dot at the
// cursor when no point is collected).
class C_point_marker_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The rubber rectangle spanned by the latest point and the cursor, its sides parallel to the
// drawing's axes.
class C_rubber_rect_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    // The rectangle last drawn.
    C_box box;
};
