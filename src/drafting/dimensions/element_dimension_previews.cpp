#include "drafting/dimensions/element_dimension_previews.h"

#include "drafting/dimensions/dimension_checks.h"
#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

constexpr T_drawmode echo = 2;

// The width the three-point previews give their text, which has no value yet.
constexpr double threePointTextHalfWidth = 10.0;

const C_point &point(C_asm_data *data, int i)
{
    return *data->getPoint(i);
}

// A fresh start from the style in the kind.
void restart(CDIMENSION &d, uint8_t kind)
{
    d.getDimRecord()->type = kind;
    d.takeStyle();
}

// The text point of an angle and the direction of its box: across the ray from the vertex
// towards the point.
double angleTextFrame(const CDIMENSION &d, const C_point &towards, C_point &origin)
{
    C_point vertex;
    d.getIntersection(vertex);
    const double t = lineAngle(vertex, towards);
    d.getTextPoint(origin);
    return t > pi ? t + pi / 2 : t - pi / 2;
}

void placeOnLine(CDIMENSION &d, const C_point &cursor, double w)
{
    C_point lineStart;
    d.getLinePoint(lineStart, 1);
    d.placeTextOnDimLine(cursor, lineStart, w);
}

// The element's own dimension filled in at the point, its line through the point (through the
// measured points for a diameter while diameters are drawn inside). The element is both
// references, as in the dimension made of it: an arc's measuring names none, and the element of
// an earlier run may be gone.
void fillElementDimension(CDIMENSION &d, C_geometric *element, const C_point &at)
{
    d.takeStyle();
    C_dim_record &record = *d.getDimRecord();
    element->dimension(record, at, 1);
    record.e1 = record.e2 = element;
    if ((d.kind() & 4) && settings().getDiameterInside())
        d.setLld(0.0);
    else
        d.setLineDistance(at);
}

// The points of a three-point angle at the vertex from the leg point to the end, the first leg
// held horizontal or vertical by the style.
void fillThreePointAngle(CDIMENSION &d, const C_point &vertex, const C_point &leg,
                         const C_point &end)
{
    restart(d, 16);
    d.setIntersection(vertex);
    const int hv = d.getHv() & 3;
    C_point start = leg;
    if (hv == 1) {
        start = C_point(leg.x, vertex.y);
        d.setLld(std::fabs(vertex.x - leg.x));
    } else if (hv == 2) {
        start = C_point(vertex.x, leg.y);
        d.setLld(std::fabs(leg.y - vertex.y));
    } else {
        d.setLld(vertex.distance(leg));
    }
    d.setMeasuredPoints(start, end);
    C_point p2;
    d.getPoint(p2, 2);
    d.getDimRecord()->sh = p2 == end ? 2 : 1;
}

// The points of a three-point linear dimension from the first point: to the third point under
// a horizontal or vertical style, else at right angles to the way to the second point as far as
// the third lies from it, the line through the second point.
void fillThreePointLinear(CDIMENSION &d, const C_point &first, const C_point &second,
                          const C_point &third)
{
    restart(d, 8);
    C_point end = third;
    C_point linePoint = second;
    if (d.getHv() != 0) {
        linePoint = third + C_point(0.01, 0.01);
    } else {
        CLINE way(first, second);
        const double side = way.sideOf(third);
        end = first.offsetNormal(side * second.distance(third), lineAngle(first, second));
    }
    d.setMeasuredPoints(first, end);
    d.setLineDistance(linePoint);
    C_point p1;
    d.getPoint(p1, 1);
    d.getDimRecord()->sh = p1 == first ? 2 : 1;
}

} // namespace

void C_second_point_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &first = point(data, 0);
    const int hv = settings().getDimStyle()->hv & 3;
    C_point end = cursor;
    if (hv == 1)
        end.y = first.y;
    else if (hv == 2)
        end.x = first.x;
    drawEchoPolyline({first, end});
}

void C_element_dimension_line_feedback::show(C_asm_data *data, C_point cursor)
{
    if (C_geometric *element = listedElement(data, 0)) {
        fillElementDimension(preview, element, cursor);
        preview.drawDimensionLine(mainDisplay(), echo, 0.0);
    }
}

void C_element_dimension_text_feedback::show(C_asm_data *data, C_point cursor)
{
    C_geometric *element = listedElement(data, 0);
    if (!element)
        return;
    fillElementDimension(preview, element, data->getPointCount() == 2 ? point(data, 0) : cursor);
    const double w = takeValueText();
    const bool arcLength = preview.getHv() & 0x10;
    if (settings().getCentredDimText())
        preview.setPctRaw(0.5);
    else if (preview.kind() == 2)
        preview.placeTextBetweenPoints(cursor, w);
    else if (arcLength)
        preview.placeTextOnArcLength(cursor, w);
    else
        placeOnLine(preview, cursor, w);
    if (arcLength) {
        C_point origin;
        const double angle = angleTextFrame(preview, cursor, origin);
        drawTextBox(origin, angle, w);
    } else {
        drawUprightTextBox(w);
    }
    preview.drawDimensionLine(mainDisplay(), echo, w);
}

void C_angle_dimension_line_feedback::show(C_asm_data *data, C_point cursor)
{
    if (!takeVertex(data, cursor))
        return;
    preview.updateLegFlags(cursor);
    preview.setLineDistance(cursor);
    preview.setPctRaw(0.5);
    preview.drawAngleLine(mainDisplay(), echo, 0.0);
}

void C_angle_dimension_text_feedback::show(C_asm_data *data, C_point cursor)
{
    const C_point &arcPosition = point(data, 0);
    if (!takeVertex(data, arcPosition))
        return;
    preview.updateLegFlags(arcPosition);
    showAngleText(cursor);
}

void C_three_point_linear_feedback::show(C_asm_data *data, C_point cursor)
{
    fillThreePointLinear(preview, point(data, 1), point(data, 0), cursor);
    preview.drawKind8Lines(mainDisplay(), echo, 0.0);
}

void C_three_point_linear_text_feedback::show(C_asm_data *data, C_point cursor)
{
    fillThreePointLinear(preview, point(data, 2), point(data, 1), point(data, 0));
    placeOnLine(preview, cursor, threePointTextHalfWidth);
    drawUprightTextBox(threePointTextHalfWidth);
    preview.drawKind8Lines(mainDisplay(), echo, 0.0);
}

void C_three_point_angle_feedback::show(C_asm_data *data, C_point cursor)
{
    fillThreePointAngle(preview, point(data, 1), point(data, 0), cursor);
    preview.placeTextOnAngleArc(cursor, 0.0);
    preview.drawKind16Lines(mainDisplay(), echo, 0.0);
}

void C_three_point_angle_text_feedback::show(C_asm_data *data, C_point cursor)
{
    fillThreePointAngle(preview, point(data, 2), point(data, 1), point(data, 0));
    preview.placeTextOnAngleArc(cursor, threePointTextHalfWidth);
    C_point origin;
    const double angle = angleTextFrame(preview, cursor, origin);
    drawTextBox(origin, angle, threePointTextHalfWidth);
    preview.drawKind16Lines(mainDisplay(), echo, 0.0);
}

void C_driving_angle_feedback::show(C_asm_data *data, C_point cursor)
{
    restart(preview, 1);
    C_dim_record &r = *preview.getDimRecord();
    r.nc = 0x40;
    r.intersection = point(data, 2);
    r.p1 = point(data, 1);
    r.p2 = point(data, 0);
    // The smaller way round from the first leg to the second.
    double start = lineAngle(r.intersection, r.p1);
    double span = std::fmod(lineAngle(r.intersection, r.p2) - start + 2 * pi, 2 * pi);
    if (span > pi) {
        start = std::fmod(start + span, 2 * pi);
        span = 2 * pi - span;
    }
    r.arcStart = start;
    r.arcSpan = span;
    preview.setLineDistance(cursor);
    preview.drawAngleLine(mainDisplay(), echo, 1.0);
}

void C_coordinate_dimension_feedback::show(C_asm_data *data, C_point cursor)
{
    restart(preview, 64);
    C_dim_record &r = *preview.getDimRecord();
    const C_point &measured = point(data, 0);
    r.intersection = cursor - measured;
    r.p1 = r.p2 = measured;
    r.angle = 0.0;
    r.hv = 1;
    r.lld = 0.0;
    preview.buildValueText();
    preview.drawCoordinate(mainDisplay(), echo);
}
