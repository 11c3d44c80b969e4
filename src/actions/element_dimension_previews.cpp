#include "actions/element_dimension_previews.h"

#include "inputs/feedbacks.h"
#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/fillet_constructions.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// The width the three-point previews give their text, which has no value yet.
constexpr double threePointTextHalfWidth = 10.0;

const C_point &point(C_asm_data *data, int i)
{
    return *data->getPoint(i);
}

// The listed entry at index (0 the first) when it is an element, else null.
C_geometric *listedEntry(C_asm_data *data, int index)
{
    std::unique_ptr<C_tlist_iterator<C_geometric>> each = data->newElementIterator();
    C_geometric *entry = nullptr;
    for (int i = 0; i <= index; ++i)
        entry = each->next();
    return isElement(entry) ? entry : nullptr;
}

C_dim_record &recordOf(CDIMENSION &d)
{
    return *d.getDimRecord();
}

// A fresh start from the style in the kind; a kind of 0 keeps the style's.
void restart(CDIMENSION &d, uint8_t kind)
{
    if (kind)
        recordOf(d).type = kind;
    d.takeStyle();
}

// The value text measured again, without the questions of a new dimension.
void measureText(CDIMENSION &d)
{
    recordOf(d).ps = static_cast<int8_t>(recordOf(d).ps & ~0x50);
    d.updateValueText();
}

double halfTextWidth(const CDIMENSION &d)
{
    return d.getTextWidth() / 2;
}

// The outline of the text from -w to w along the angle at the origin, one to two text heights
// above it.
void drawTextBox(CDIMENSION &d, const C_point &origin, double angle, double w)
{
    const double h = recordOf(d).height * d.getScale();
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<C_point> outline;
    for (const C_point &corner : {C_point(-w, h), C_point(-w, 2 * h), C_point(w, 2 * h),
                                  C_point(w, h), C_point(-w, h)})
        outline.emplace_back(origin.x + corner.x * c - corner.y * s,
                             origin.y + corner.x * s + corner.y * c);
    drawEchoPolyline(outline);
}

// The text box of an angle: across the ray from the vertex through the text point.
void drawAngleTextBox(CDIMENSION &d, const C_point &towards, double w)
{
    C_point vertex;
    d.getIntersection(vertex);
    const double t = lineAngle(vertex, towards);
    C_point text;
    d.getTextPoint(text);
    drawTextBox(d, text, t > pi ? t + pi / 2 : t - pi / 2, w);
}

// The text box of a linear kind along its line, turned to read upright under a horizontal or
// vertical style.
void drawLinearTextBox(CDIMENSION &d, double w)
{
    C_dim_record &r = recordOf(d);
    double direction = d.getDirection(1);
    C_point text;
    if ((r.hv & 0x23) && direction > pi / 2 && direction <= 3 * pi / 2) {
        direction = std::fmod(direction + pi, 2 * pi);
        const int8_t hv = r.hv;
        r.hv = static_cast<int8_t>(r.hv ^ 0x40);
        d.getTextPoint(text);
        r.hv = hv;
    } else {
        d.getTextPoint(text);
    }
    drawTextBox(d, text, direction, w);
}

void placeOnLine(CDIMENSION &d, const C_point &cursor, double w)
{
    C_point lineStart;
    d.getLinePoint(lineStart, 1);
    d.placeTextOnDimLine(cursor, lineStart, w);
}

// The element's own dimension filled in at the point, its line through the point (through the
// measured points for a diameter while diameters are drawn inside).
void fillElementDimension(CDIMENSION &d, C_geometric *element, const C_point &at)
{
    restart(d, 0);
    element->dimension(recordOf(d), at, 1);
    if ((d.kind() & 4) && settings().getDiameterInside())
        d.setLld(0.0);
    else
        d.setLineDistance(at);
}

// The angle between the two listed lines at their vertex nearest to the reference, the arc
// through the cursor; false when they are no two meeting lines.
bool fillLineAngle(CDIMENSION &d, C_asm_data *data, const C_point &reference,
                   const C_point &cursor, bool legFlags)
{
    auto *first = dynamic_cast<CLINE *>(listedEntry(data, 0));
    auto *second = dynamic_cast<CLINE *>(listedEntry(data, 1));
    if (!first || !second)
        return false;
    C_point legA, legB, vertex;
    if (!lineIntersectionVertex(first->getGeometry(), second->getGeometry(), legA, legB, vertex,
                                reference))
        return false;
    restart(d, 1);
    d.setIntersection(vertex);
    d.setReferences(first, second, legA, legB, vertex, reference);
    if (legFlags)
        d.updateLegFlags(reference);
    d.setLineDistance(cursor);
    return true;
}

// The angle of the arc listed twice (or of a fillet), the arc through the cursor; false for
// anything else.
bool fillArcAngle(CDIMENSION &d, C_asm_data *data, const C_point &cursor)
{
    C_geometric *first = listedEntry(data, 0);
    if (!first || !(first->type() == typeFillet ||
                    (first->type() == typeArc && first == listedEntry(data, 1))))
        return false;
    auto *arc = static_cast<CARC *>(first);
    restart(d, 1);
    C_point centre;
    arc->getPointByCode(centre, 1);
    d.setIntersection(centre);
    d.setFromArc(arc);
    d.setLineDistance(cursor);
    return true;
}

// The text of an angle on its arc at the cursor (in the middle while texts are centred), the arc
// and the text box drawn.
void showAngleWithText(CDIMENSION &d, const C_point &cursor, C_display *display)
{
    measureText(d);
    const double w = halfTextWidth(d);
    if (settings().getCentredDimText())
        d.setPctRaw(0.5);
    else
        d.placeTextOnAngleArc(cursor, w);
    d.drawAngleLine(display, 2, w);
    drawAngleTextBox(d, cursor, w);
}

// The points of a three-point angle at the vertex from the leg point to the end, the first leg
// held horizontal or vertical by the style.
void fillThreePointAngle(CDIMENSION &d, const C_point &vertex, const C_point &leg,
                         const C_point &end)
{
    restart(d, 16);
    d.setIntersection(vertex);
    const int hv = recordOf(d).hv & 3;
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
    recordOf(d).sh = p2 == end ? 2 : 1;
}

// The points of a three-point linear dimension from the first point: to the third point under
// a horizontal or vertical style, else at right angles to the way to the second point as far as
// the third lies from it. The line runs through the line point.
void fillThreePointLinear(CDIMENSION &d, const C_point &first, const C_point &second,
                          const C_point &third)
{
    restart(d, 8);
    C_point end = third;
    C_point linePoint = second;
    if (recordOf(d).hv != 0) {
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
    recordOf(d).sh = p1 == first ? 2 : 1;
}

void showThreePointLinearText(CDIMENSION &d, const C_point &cursor, C_display *display)
{
    placeOnLine(d, cursor, threePointTextHalfWidth);
    d.drawKind8Lines(display, 2, 0.0);
    drawLinearTextBox(d, threePointTextHalfWidth);
}

} // namespace

C_dimension_preview::C_dimension_preview() : kept(std::make_unique<CDIMENSION>()) {}

C_dimension_preview::~C_dimension_preview() = default;

void C_dimension_preview::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (startPreview(mode) && mainDisplay())
        show(data, cursor);
}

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

void C_element_dimension_line_feedback::show(C_asm_data *data, const C_point &cursor)
{
    C_geometric *element = listedEntry(data, 0);
    if (!element)
        return;
    fillElementDimension(dimension(), element, cursor);
    dimension().drawDimensionLine(mainDisplay(), 2, 0.0);
}

void C_element_dimension_text_feedback::show(C_asm_data *data, const C_point &cursor)
{
    C_geometric *element = listedEntry(data, 0);
    if (!element)
        return;
    CDIMENSION &d = dimension();
    fillElementDimension(d, element, data->getPointCount() == 2 ? point(data, 0) : cursor);
    measureText(d);
    const double w = halfTextWidth(d);
    if (settings().getCentredDimText())
        d.setPctRaw(0.5);
    else if (d.kind() == 2)
        d.placeTextBetweenPoints(cursor, w);
    else if (d.getHv() & 0x10)
        d.placeTextOnArcLength(cursor, w);
    else
        placeOnLine(d, cursor, w);
    d.drawDimensionLine(mainDisplay(), 2, w);
    if (d.getHv() & 0x10)
        drawAngleTextBox(d, cursor, w);
    else
        drawLinearTextBox(d, w);
}

void C_angle_dimension_line_feedback::show(C_asm_data *data, const C_point &cursor)
{
    if (!fillLineAngle(dimension(), data, cursor, cursor, true))
        return;
    dimension().setPctRaw(0.5);
    dimension().drawAngleLine(mainDisplay(), 2, 0.0);
}

void C_angle_dimension_text_feedback::show(C_asm_data *data, const C_point &cursor)
{
    if (fillLineAngle(dimension(), data, point(data, 0), cursor, true))
        showAngleWithText(dimension(), cursor, mainDisplay());
}

void C_dim_elements_line_feedback::show(C_asm_data *data, const C_point &cursor)
{
    if (!fillLineAngle(dimension(), data, cursor, cursor, false))
        return;
    dimension().setPctRaw(0.5);
    dimension().drawAngleLine(mainDisplay(), 2, 0.0);
}

void C_dim_elements_text_feedback::show(C_asm_data *data, const C_point &cursor)
{
    if (fillArcAngle(dimension(), data, cursor) ||
        fillLineAngle(dimension(), data, point(data, 0), cursor, false))
        showAngleWithText(dimension(), cursor, mainDisplay());
}

void C_three_point_linear_feedback::show(C_asm_data *data, const C_point &cursor)
{
    fillThreePointLinear(dimension(), point(data, 1), point(data, 0), cursor);
    dimension().drawKind8Lines(mainDisplay(), 2, 0.0);
}

void C_three_point_linear_text_feedback::show(C_asm_data *data, const C_point &cursor)
{
    fillThreePointLinear(dimension(), point(data, 2), point(data, 1), point(data, 0));
    showThreePointLinearText(dimension(), cursor, mainDisplay());
}

void C_three_point_angle_feedback::show(C_asm_data *data, const C_point &cursor)
{
    fillThreePointAngle(dimension(), point(data, 1), point(data, 0), cursor);
    dimension().placeTextOnAngleArc(cursor, 0.0);
    dimension().drawKind16Lines(mainDisplay(), 2, 0.0);
}

void C_three_point_angle_text_feedback::show(C_asm_data *data, const C_point &cursor)
{
    CDIMENSION &d = dimension();
    fillThreePointAngle(d, point(data, 2), point(data, 1), point(data, 0));
    d.placeTextOnAngleArc(cursor, threePointTextHalfWidth);
    d.drawKind16Lines(mainDisplay(), 2, 0.0);
    drawAngleTextBox(d, cursor, threePointTextHalfWidth);
}

void C_driving_angle_feedback::show(C_asm_data *data, const C_point &cursor)
{
    CDIMENSION &d = dimension();
    restart(d, 1);
    C_dim_record &r = recordOf(d);
    r.nc = 0x40;
    r.intersection = point(data, 2);
    r.p1 = point(data, 1);
    r.p2 = point(data, 0);
    double start = lineAngle(r.intersection, r.p1);
    double span = std::fmod(lineAngle(r.intersection, r.p2) - start + 2 * pi, 2 * pi);
    if (span > pi) {
        start = std::fmod(start + span, 2 * pi);
        span = 2 * pi - span;
    }
    r.arcStart = start;
    r.arcSpan = span;
    d.setLineDistance(cursor);
    d.drawAngleLine(mainDisplay(), 2, 1.0);
}

void C_coordinate_dimension_feedback::show(C_asm_data *data, const C_point &cursor)
{
    CDIMENSION &d = dimension();
    restart(d, 64);
    C_dim_record &r = recordOf(d);
    const C_point &measured = point(data, 0);
    r.intersection = cursor - measured;
    r.p1 = r.p2 = measured;
    r.angle = 0.0;
    r.hv = 1;
    r.lld = 0.0;
    d.buildValueText();
    d.drawCoordinate(mainDisplay(), 2);
}
