#include "inputs/line_previews.h"

#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "database/geometric.h"
#include "devices/display.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/settings.h"

#include <utility>

C_point axisSnapped(const C_point &base, const C_point &cursor)
{
    if (settings().isCoordRotated())
        return projectOnRightAngle(base, cursor, settings().getCoordRotation());
    if (axonometry().getMode())
        return axonometry().snapToAxis(base, cursor);
    return cursor;
}

C_point footOnLine(const C_point &a, const C_point &b, const C_point &q)
{
    CLINE carrier(a, b);
    C_point foot;
    carrier.lotPoint(foot, q);
    return foot;
}

std::array<C_point, 4> rectangleCorners(const C_point &c0, const C_point &c2)
{
    C_point c1, c3;
    if (axonometry().getMode()) {
        const int plane = axonometry().getPlane();
        const C_point a = axonometry().viewToPlane(c0, plane);
        const C_point c = axonometry().viewToPlane(c2, plane);
        c1 = axonometry().planeToView(C_point(c.x, a.y), plane);
        c3 = axonometry().planeToView(C_point(a.x, c.y), plane);
    } else {
        const C_point side = projectOnRightAngle(c0, c2, settings().getCoordRotation()) - c0;
        c1 = c0 + side;
        c3 = c2 - side;
    }
    if (c1.y != c0.y)
        std::swap(c1, c3);
    return {c0, c1, c2, c3};
}

namespace {

// The point the projected previews take with point 0 for their line: point 2 when the collected
// value says so, else point 1.
const C_point &referencePoint(C_asm_data *data, int otherwise)
{
    return *data->getPoint(data->getValue() != 0.0 ? 2 : otherwise);
}

} // namespace

void C_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    line = {*data->getPoint(0), cursor};
    drawSegment(line, currentPen());
}

void C_snapped_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    C_line_feedback::feedback(data, axisSnapped(*data->getPoint(0), cursor), mode);
}

void C_infinite_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    const C_point base = *data->getPoint(0);
    const C_point snapped = axisSnapped(base, cursor);
    if (!startPreview(mode))
        return;
    line = {base, snapped};
    if (C_display *display = mainDisplay())
        display->infiniteLine(line, currentPen(), 2);
}

void C_centred_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point centre = *data->getPoint(0);
    if (settings().isCoordRotated())
        cursor = projectOnRightAngle(centre, cursor, settings().getCoordRotation());
    line = {centre * 2.0 - cursor, centre};
    drawSegment(line, penRecordOf(echoAttributes));
}

void C_rectangle_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    a = *data->getPoint(0);
    c = cursor;
    const std::array<C_point, 4> corners = rectangleCorners(a, c);
    b = corners[1];
    d = corners[3];
    const int rectangleMode = settings().getRectangleMode();
    if (rectangleMode == 2)
        b = d;
    const C_pen_record pen = currentPen();
    drawSegment({a, b}, pen);
    drawSegment({b, c}, pen);
    if (rectangleMode == 0) {
        drawSegment({a, d}, pen);
        drawSegment({d, c}, pen);
    }
}

void C_projected_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &start = *data->getPoint(0);
    line = {start, footOnLine(referencePoint(data, 1), start, cursor)};
    drawSegment(line, currentPen());
}

void C_projected_segment_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &start = *data->getPoint(0);
    line = {start, footOnLine(*data->getPoint(1), referencePoint(data, 0), cursor)};
    drawSegment(line, currentPen());
}

void C_perpendicular_to_element_feedback::feedback(C_asm_data *data, C_point cursor,
                                                   unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_geometric *element = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    if (!element)
        return;
    C_point foot;
    element->lotPoint(foot, cursor);
    line = {foot, cursor};
    drawSegment(line, currentPen());
}
