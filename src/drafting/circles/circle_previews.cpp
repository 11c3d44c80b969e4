/*
 * Turns the collected points and the cursor into circles, arcs and slots and draws them on the
 * main display. Each feedback method first asks startPreview and leaves its stored geometry alone
 * when that answers false. The centre-and-radius previews need one collected point, the others
 * two, since the points are read without a check. The records are members because the three-point
 * previews fall back on the centre of their last call. The step that creates the three-point arc
 * also uses sweepThrough, so preview and element turn the same way.
 */
#include "drafting/circles/circle_previews.h"

#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "elements/axis_circle.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <numbers>

namespace {

using std::numbers::pi;

void drawArc(const C_arc_geometry &arc)
{
    if (C_display *display = mainDisplay())
        display->arc(arc, currentPen(), 2);
}

// The centre of the circle through point 1, point 0 and the cursor; points on one line leave it
// as it was.
void centreThroughCursor(C_asm_data *data, const C_point &cursor, C_point &centre)
{
    const C_point &p1 = *data->getPoint(1), &p0 = *data->getPoint(0);
    circleCentre3Points(p1.x, p1.y, p0.x, p0.y, cursor.x, cursor.y, centre);
}

// The full circle through point 1, point 0 and the cursor; points on one line keep the centre.
void circleThroughCursor(C_asm_data *data, const C_point &cursor, C_arc_geometry &circle)
{
    centreThroughCursor(data, cursor, circle.cp);
    // Measured after the centre is settled: even with a centre kept from the last call the circle
    // still passes through point 0.
    circle.rad = circle.cp.distance(*data->getPoint(0));
    circle.start = 0.0;
    circle.span = 2 * pi;
}

// The circle and the four arms of its centre cross, the arms in the current attributes with
// line type 2.
void drawCircleWithCentreLines(const C_arc_geometry &circle)
{
    drawArc(circle);
    drawCentreLines(circle.cp, centreCrossEnds(circle.cp, circle.rad, settings().getCoordRotation()));
}

void showCircleSizePrompt(int radiusPrompt, int diameterPrompt)
{
    C_message(settings().getRadiusForCircles() ? radiusPrompt : diameterPrompt).showPrompt();
}

} // namespace

void sweepThrough(double a0, double a1, double a2, double &start, double &span)
{
    // The middle direction lies outside the range from a0 to a2, so the arc must cross direction
    // 0. With a0 = 1, a1 = 3, a2 = 2 it starts at 2 and spans 1 + 2 pi - 2, about 5.28.
    if (a0 < a2 && (a1 < a0 || a1 > a2)) {
        start = a2;
        span = a0 + 2 * pi - a2;
    } else if (a0 > a2 && (a1 < a2 || a1 > a0)) {
        start = a0;
        span = a2 + 2 * pi - a0;
    } else {
        // Here the arc does not cross direction 0. With a0 = 3, a1 = 2, a2 = 1 the span is -2,
        // which keeps a0 as the start; equal a0 and a2 give span 0.
        start = a0;
        span = a2 - a0;
    }
}

void C_circle_radius_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &centre = *data->getPoint(0);
    circle = {centre, centre.distance(cursor), 0.0, previewFullSpan};
    drawArc(circle);
    markCollectedPoints(data);
    showCircleSizePrompt(radiusPrompt, diameterPrompt);
}

void C_axis_circle_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &centre = *data->getPoint(0);
    circle = {centre, centre.distance(cursor), 0.0, previewFullSpan};
    drawCircleWithCentreLines(circle);
    showCircleSizePrompt(1107, 1106);
}

void C_axis_circle_3p_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    circleThroughCursor(data, cursor, circle);
    drawCircleWithCentreLines(circle);
    markCollectedPoints(data);
}

void C_circle_3p_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    circleThroughCursor(data, cursor, circle);
    drawArc(circle);
    markCollectedPoints(data);
}

void C_arc_3p_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    centreThroughCursor(data, cursor, arc.cp);
    const C_point &first = *data->getPoint(1), &middle = *data->getPoint(0);
    // Taken from point 1, so that the arc begins there even while a kept centre is in use.
    arc.rad = arc.cp.distance(first);
    sweepThrough(lineAngle(arc.cp, first), lineAngle(arc.cp, middle), lineAngle(arc.cp, cursor),
                 arc.start, arc.span);
    drawArc(arc);
    markCollectedPoints(data);
}

void C_centre_arc_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &centre = *data->getPoint(1), &start = *data->getPoint(0);
    arc.cp = centre;
    arc.rad = centre.distance(start);
    arc.start = lineAngle(centre, start);
    const double end = lineAngle(centre, cursor);
    // The added turn keeps the span from going negative: start 6 and end 1 give about 1.28.
    arc.span = end >= arc.start ? end - arc.start : end + 2 * pi - arc.start;
    drawArc(arc);
    markCollectedPoints(data);
}

void C_slot_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &c1 = *data->getPoint(1);
    const C_point &c2 = cursor;
    // Both points are already collected, so the cursor moves the second centre but never changes
    // the radius.
    const double r = c1.distance(*data->getPoint(0));
    const double a = lineAngle(c1, c2);
    sides[0] = {c1.offsetNormal(r, a), c2.offsetNormal(r, a)};
    sides[1] = {c1.offsetNormal(-r, a), c2.offsetNormal(-r, a)};
    // Each half circle turns counter-clockwise, so the first starts on the left side line and the
    // second on the right one. With c1 (0,0), c2 (10,0) and r = 2 they start at (0,2) and (10,-2)
    // and bulge through (-2,0) and (12,0). Swapping the sides would turn them towards each other.
    ends[0] = {c1, r, lineAngle(c1, sides[0].p1), pi};
    ends[1] = {c2, r, lineAngle(c2, sides[1].p2), pi};
    drawArc(ends[0]);
    drawArc(ends[1]);
    const C_pen_record pen = currentPen();
    drawSegment(sides[0], pen);
    drawSegment(sides[1], pen);
    if (C_display *display = mainDisplay())
        display->markerCross(c1, 2);
}
