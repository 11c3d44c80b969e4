/*
 * Draws the temporary pictures that follow the cursor while a command collects its input. The
 * rubber-line feedbacks call startPreview first, which turns the mode bits into echo settings in
 * the shared surface state, and stop when it answers false. Otherwise they build a point list and
 * hand it to drawEchoPolyline. The point crosses and the corner cursor do not touch the echo
 * state.
 */
#include "inputs/feedbacks.h"

#include "controller/asm_data.h"
#include "devices/display.h"
#include "devices/surface_state.h"
#include "settings/settings.h"

#include <vector>

const C_attributes echoAttributes;

bool startPreview(unsigned char mode)
{
    C_surface_state &state = surfaceState();
    // Removal comes before drawing because a mode can carry both bits: echoMode then goes to 0 and
    // back to 1, while the reverse order would leave the new preview switched off.
    if (mode & feedbackRemove)
        state.echoMode = 0;
    if (!(mode & feedbackDraw))
        return false;
    state.newEcho = 1;
    state.echoMode = 1;
    return true;
}

C_pen_record currentPen()
{
    return penRecordOf(*settings().getCurrentAttributes());
}

void drawSegment(const C_line_geometry &line, const C_pen_record &pen)
{
    if (C_display *display = mainDisplay())
        display->segment(line, pen, 2);
}

void drawCentreLines(const C_point &centre, const std::array<C_point, 4> &ends)
{
    C_pen_record pen = currentPen();
    pen.lineType = 2;
    for (const C_point &end : ends)
        drawSegment(C_line_geometry(centre, end), pen);
}

void markCollectedPoints(C_asm_data *data)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    for (int i = 0; i < data->getPointCount(); ++i)
        display->markerCross(*data->getPoint(i), 2);
}

void C_collected_points_feedback::feedback(C_asm_data *data, C_point, unsigned char mode)
{
    if (mode & feedbackDraw)
        markCollectedPoints(data);
}

void drawEchoPolyline(const std::vector<C_point> &points)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    // The colour is set before the first move because that setting begins the fresh echo. The list
    // must hold at least one point for front().
    display->setColor(penRecordOf(echoAttributes), 2);
    display->moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        display->lineTo(points[i]);
    display->flush();
}

void C_point_marker_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const int n = data->getPointCount();
    std::vector<C_point> polygon;
    if (n == 1) {
        polygon = {*data->getPoint(0), cursor};
    } else {
        // Three collected points give cursor, 0, 1, 2, cursor. One point is handled apart, since
        // this closed form would run the same line there and back.
        polygon.push_back(cursor);
        for (int i = 0; i < n; ++i)
            polygon.push_back(*data->getPoint(i));
        polygon.push_back(cursor);
    }
    drawEchoPolyline(polygon);
}

void C_rubber_rect_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    box = C_box(*data->getPoint(0), cursor);
    drawEchoPolyline({box.min, {box.min.x, box.max.y}, box.max, {box.max.x, box.min.y}, box.min});
}

// Only a new preview asks for the cursor: taking the preview away leaves it.
void C_corner_cursor_feedback::feedback(C_asm_data *, C_point, unsigned char mode)
{
    if (mode == feedbackDraw)
        viewHooks().setBusyCursor(corner);
}
