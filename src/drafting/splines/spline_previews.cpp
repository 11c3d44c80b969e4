/*
 * Draws the temporary curves shown while a spline is being entered or one of its points edited.
 * Both feedbacks ask startPreview first and draw nothing when it declines. The one for editing
 * finds the edited spline and a two-segment preview in the element list, changes the preview
 * itself to follow the cursor, and flattens its segments into points for patterned or solid
 * drawing. A_modify_spline later copies what was written into the preview back to the edited
 * spline.
 */
#include "drafting/splines/spline_previews.h"

#include "inputs/feedbacks.h"
#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "elements/line_types.h"
#include "elements/spline.h"

#include <vector>

namespace {

C_spline *splineAt(C_asm_data *data, int index)
{
    auto it = data->newElementIterator();
    C_geometric *entry = it->next();
    for (int k = 0; k < index && entry; ++k)
        entry = it->next();
    return isElement(entry) ? dynamic_cast<C_spline *>(entry) : nullptr;
}

// One segment of the preview as the display flattens it, in the line type given.
void drawSegmentCurve(C_display &display, const std::array<C_point, 4> &c, int lineType)
{
    C_mplist points;
    // The coefficients run from the cubic term down, so c[3] is the point at parameter 0 and has
    // to open the list.
    points.append(c[3]);
    display.cubic(c[0], c[1], c[2], c[3], points);
    if (points.count() <= 1)
        return;
    const C_attributes defaults;
    C_polyline_dasher dasher(&display, &points);
    switch (lineType) {
    case 1:
        dasher.drawDashed(2, &defaults, 2);
        return;
    case 2:
        dasher.drawDashDot(2, &defaults, 2);
        return;
    case 61:
        dasher.drawDashDotDot(2, &defaults, 2);
        return;
    default:
        display.setColor(penRecordOf(defaults), 2);
        display.moveTo(points[0]);
        for (int k = 1; k < points.count(); ++k)
            display.lineTo(points[k]);
        display.flush();
    }
}

} // namespace

void C_spline_polygon_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    std::vector<C_point> polygon;
    for (int k = data->getPointCount() - 1; k >= 0; --k)
        polygon.push_back(*data->getPoint(k));
    polygon.push_back(cursor);
    drawEchoPolyline(polygon);
}

void C_spline_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_spline *edited = splineAt(data, 0);
    C_spline *preview = splineAt(data, 1);
    if (!edited || !preview || preview->segmentCount() != 2)
        return;
    C_display *display = mainDisplay();
    if (data->getPointCount() > 0) {
        // Both sides get the same tangent, so the curve passes smoothly through the point. A
        // cursor 3 to the right of it gives (6, 0).
        const C_point tangent = (cursor - preview->segmentEnd(0)) * 2.0;
        preview->segmentEndTangent(0) = tangent;
        preview->segmentStartTangent(1) = tangent;
        if (display)
            display->markerCross(preview->segmentEnd(0), 2);
    } else {
        preview->segmentEnd(0) = cursor;
    }
    const int n = edited->segmentCount();
    const double index = data->getValue();
    // The value is the point's index plus 0.1. On an open spline with n = 3, 0.1 leaves out the
    // first segment, 3.1 the second, and 2.1 draws both.
    drawFirst = index >= 1.0 || edited->isClosed();
    drawSecond = index < n || edited->isClosed();
    preview->segmentCoefficients(0, first.data());
    preview->segmentCoefficients(1, second.data());
    // The flags and coefficients are already up to date here, even without a display.
    if (!display)
        return;
    if (drawFirst)
        drawSegmentCurve(*display, first, edited->getLineType());
    if (drawSecond)
        drawSegmentCurve(*display, second, edited->getLineType());
}
