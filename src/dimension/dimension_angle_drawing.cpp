#include "dimension/dimension.h"

#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Brought once into [0, 2 pi]: minus a turn above it, plus a turn below 0.
double intoTurnOnce(double angle)
{
    if (angle > 2 * pi)
        return angle - 2 * pi;
    if (angle < 0)
        return angle + 2 * pi;
    return angle;
}

// The angle of a text along a leg: turned by half a turn to read from below or from the right.
double legTextAngle(double direction)
{
    if (pi / 2 < direction && direction <= 3 * pi / 2) {
        const double turned = direction + pi;
        return turned >= 2 * pi ? turned - 2 * pi : turned;
    }
    return direction;
}

bool sameDirection(double a, double b)
{
    return std::fabs(a - b) <= 1e-10;
}

// The text as its parameters draw it: the string ends with a newline and the count includes it.
void setTextOf(C_text_params &tp, const C_string &text)
{
    tp.text = text;
    tp.longestLine = static_cast<int16_t>(text.length());
    tp.lineCount = 1;
}

} // namespace

// ---- shared by the angle kinds and the text ----

C_text_params CDIMENSION::dimensionTextParams() const
{
    C_text_params tp = *settings().getDimTextParams();
    tp.height = record.height;
    tp.charAdvance = record.charAdvance;
    if (record.font.length() > 0)
        tp.font = record.font;
    return tp;
}

double CDIMENSION::uprightTextAngle(double theta)
{
    if (pi < theta && theta < 3 * pi / 2)
        return theta + pi / 2;
    if (3 * pi / 2 <= theta && theta < 2 * pi)
        return theta + pi / 2 - 2 * pi;
    if (theta > pi / 2)
        return theta - pi / 2;
    return theta - pi / 2 + 2 * pi;
}

void CDIMENSION::legPoint(C_point &out, C_point base, double distance, double angle,
                          short *shortened, short side) const
{
    if ((record.nc & 0x44) == 0) {
        out = polar(base, distance, angle);
        return;
    }
    double a0;
    if (record.nc & 4)
        a0 = getExtensionDirection(1);
    else
        a0 = lineAngle(record.intersection, side != 0 ? record.p1 : record.p2);
    // A text running away from the vertex begins 1.5 beyond the base; one running back toward
    // it ends just beyond it.
    const bool away = (a0 == angle) == (record.lld > 0);
    double r = 1.5;
    if (!away) {
        r = record.charAdvance - distance - 0.5;
        *shortened = 1;
    }
    out = polar(base, r, angle);
}

void CDIMENSION::drawZeroLabel(C_display *display, T_drawmode mode, C_text_params tp,
                               const C_pen_record &pen, const C_point &at, double angle,
                               short side)
{
    setTextOf(tp, "0\n");
    short shortened = 0;
    C_point position;
    legPoint(position, at, static_cast<double>(tp.blockWidth()), angle, &shortened, side);
    tp.position = position.offsetNormal(-1.4 * record.height, angle);
    tp.angle = angle;
    display->text(tp, pen, mode);
}

// ---- kind 1: angle ----

double CDIMENSION::angleStart() const
{
    if (record.hv & 4)
        return lineAngle((record.hv & 8) ? record.p2 : record.p1, record.intersection);
    return lineAngle(record.intersection, record.p1);
}

C_text_params CDIMENSION::angleTextParams() const
{
    C_text_params tp = dimensionTextParams();
    C_string text = record.text;
    if (const_cast<CDIMENSION *>(this)->type() != 9)
        text += record.suffix;
    setTextOf(tp, text + "\n");
    return tp;
}

void CDIMENSION::placeAngleText(C_text_params &tp, double w, bool exported) const
{
    const double theta = intoTurnOnce(angleStart() + record.pct * measure(0));
    // The screen keeps the text's near edge a text height closer to the arc.
    const double lift = exported ? 0.0 : record.height;
    const double radius = 0 <= theta && theta < pi ? record.lld + record.dtd - lift
                                                   : record.lld - record.dtd + lift;
    tp.angle = uprightTextAngle(theta);
    tp.position = polar(polar(record.intersection, radius, theta), -w / 2, tp.angle);
}

void CDIMENSION::drawAngle(C_display *display, T_drawmode mode)
{
    const double span = measure(0);
    C_text_params tp = angleTextParams();
    const double w = getTextWidth();
    const C_point &vertex = record.intersection;
    const double a0 = angleStart();
    const bool driving = record.nc & 0x40;
    const double theta = lineAngle(vertex, record.p2);
    if (driving) {
        tp.angle = legTextAngle(theta);
        short shortened = 0;
        C_point start;
        legPoint(start, polar(vertex, record.lld + record.dtd, theta), w, tp.angle, &shortened,
                 0);
        tp.position = start.offsetNormal(-1.4 * record.height, tp.angle);
    } else {
        placeAngleText(tp, w);
    }

    drawAngleLine(display, mode, w / 2);

    const C_pen_record pen = textPenRecord();
    if (drawsPen(textPen())) {
        if (record.frameKind >= 1 && record.frameKind <= 4) {
            const C_point corner = frameCornerAt(tp);
            tp.position = tp.position.offsetNormal(record.height / 2.0, tp.angle);
            drawFrame(display, mode, pen, corner, tp.angle, w, 2 * record.height);
        }
        display->text(tp, pen, mode);
    } else if (record.frameKind >= 1 && record.frameKind <= 4) {
        tp.position = tp.position.offsetNormal(record.height / 2.0, tp.angle);
    }
    drawTextMarks(display, mode, tp, w);
    drawTolerances(display, mode, tp, pen);

    if ((record.nc & 0x41) == 0x40 && drawsPen(textPen())) {
        C_point legEnd;
        getExtensionEnd(legEnd, 1);
        drawZeroLabel(display, mode, tp, pen, legEnd,
                      legTextAngle(lineAngle(vertex, record.p1)), 1);
    }

    const uint8_t arrow = record.arrowType;
    if (driving) {
        if (!(arrow & 0x80))
            drawArrow(display, mode, polar(vertex, record.lld, theta), theta - pi / 2);
        return;
    }
    if (!(arrow & 0x10))
        drawArrow(display, mode, polar(vertex, record.lld, a0), a0 + pi / 2);
    if (!(arrow & 0x80))
        drawArrow(display, mode, polar(vertex, record.lld, a0 + span), a0 + span - pi / 2);
}

void CDIMENSION::drawAngleLine(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    C_arc_geometry arc = angleArc(size);
    if (!(record.nc & 0x40)) {
        display->arc(arc, pen, mode);
    } else if (!(record.nc & 1)) {
        arc.start = record.arcStart;
        arc.span = record.arcSpan;
        display->arc(arc, pen, mode);
    }
    const double a0 = angleStart();
    display->setColor(pen, mode);
    if (!(record.nc & 1))
        drawAngleLeg(display, 1, a0);
    drawAngleLeg(display, 2, a0 + measure(0));
    display->flush();
}

C_arc_geometry CDIMENSION::angleArc(double size) const
{
    const double span = measure(0);
    const double a0 = angleStart();
    const double lld = record.lld;
    const double pct = record.pct;
    // With a radius of 0 the text and the tails have no arc length.
    const double textArc = lld == 0 ? 0 : size / lld;
    const double tail = lld == 0 ? 0 : 10 / lld;
    C_arc_geometry arc(record.intersection, lld, a0, span);
    if (pct < 0) {
        arc.start = a0 + pct * span - textArc;
        arc.span = span - pct * span + textArc + tail;
    } else if (pct > 1) {
        arc.start = a0 - tail;
        arc.span = pct * span + textArc + tail;
    }
    return arc;
}

void CDIMENSION::drawAngleLeg(C_display *display, short side, double direction)
{
    const C_point &p = side == 1 ? record.p1 : record.p2;
    C_geometric *element = side == 1 ? record.e1 : record.e2;
    const C_point &vertex = record.intersection;
    const double lld = record.lld;
    if (!element) {
        stroke(display, vertex, polar(p, lld - p.distance(vertex) + 1.5, direction));
        return;
    }
    // A line leg reaches from its other end when the measured point is one of its ends.
    C_point a = p;
    if (element->type() == typeLine) {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        a = g.p1 == p ? g.p2 : g.p1;
    }
    const double reach = a.distance(vertex);
    if (record.hv & (side == 1 ? 4 : 8)) {
        const double b = lineAngle(p, vertex);
        if (sameDirection(lineAngle(a, vertex), b))
            stroke(display, a, polar(a, reach + lld + 1.5, b));
        else if (reach * reach < lld * lld)
            stroke(display, a, polar(a, lld - reach + 1.5, b));
        return;
    }
    const double pointReach = p.distance(vertex);
    if (pointReach * pointReach < lld * lld)
        stroke(display, p, polar(p, lld - pointReach + 1.5, direction));
    else if (!(a == vertex) && sameDirection(lineAngle(vertex, a), lineAngle(vertex, p)) &&
             reach * reach > lld * lld)
        stroke(display, a, polar(a, lld - reach - 1.5, direction));
}

// ---- kind 8: three-point linear ----

void CDIMENSION::drawKind8(C_display *display, T_drawmode mode)
{
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    if (!(record.sh & 1) && !(record.arrowType & 0x10))
        drawArrow(display, mode, l1, d1);
    if (!(record.sh & 2) && !(record.arrowType & 0x80))
        drawArrow(display, mode, l2, d1 + pi);
    drawKind8Lines(display, mode, getTextWidth() / 2);
    C_box box;
    drawText(display, mode, 0, &box);
}

void CDIMENSION::drawKind8Lines(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    display->setColor(piecePen(1, true), mode);
    C_point t, l1, l2;
    getPointAtPct(t);
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const int legs = record.sh & 3;
    if (legs != 1)
        drawExtensionLine(display, 1, 0);
    if (legs == 1 || legs == 3)
        drawExtensionLine(display, 2, 0);
    const double d1 = getDirection(1);
    stroke(display, record.pct < 0 ? polar(t, -size, d1) : l1,
           record.pct > 1 ? polar(t, size, d1) : l2);
    display->flush();
}

// ---- kind 16: three-point angle ----

void CDIMENSION::drawKind16(C_display *display, T_drawmode mode)
{
    const double span = measure(0);
    C_text_params tp = dimensionTextParams();
    setTextOf(tp, record.text + "\n");
    const C_point &vertex = record.intersection;
    const double a1 = lineAngle(vertex, record.p1);
    const double theta = intoTurnOnce(span * record.pct + a1);
    const double w = getTextWidth();
    const double radius = 0 <= theta && theta < pi
                              ? record.lld - 1.5 + record.dtd - record.height
                              : record.lld - 1.5 - record.dtd + record.height;
    tp.angle = uprightTextAngle(theta);
    tp.position = polar(polar(vertex, radius, theta), -w / 2, tp.angle);

    drawKind16Lines(display, mode, w);
    const C_pen_record pen = textPenRecord();
    if (drawsPen(textPen()))
        display->text(tp, pen, mode);
    drawTolerances(display, mode, tp, pen);

    const uint8_t arrow = record.arrowType;
    const double r = record.lld - 1.5;
    if (!(record.sh & 1)) {
        const C_point tip = polar(vertex, r, a1);
        if (record.pct > 1) {
            if (!(arrow & 0x10))
                drawArrow(display, mode, tip, a1 - pi / 2);
        } else if (!(arrow & 0x80)) {
            drawArrow(display, mode, tip, a1 + pi / 2);
        }
    } else {
        const C_point tip = polar(vertex, r, a1 + span);
        if (record.pct < 0) {
            if (!(arrow & 0x10))
                drawArrow(display, mode, tip, a1 + span + pi / 2);
        } else if (!(arrow & 0x80)) {
            drawArrow(display, mode, tip, a1 + span - pi / 2);
        }
    }
}

void CDIMENSION::drawKind16Lines(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    display->setColor(pen, mode);
    const C_point &vertex = record.intersection;
    const double a1 = lineAngle(vertex, record.p1);
    const double span = measure(0);
    const int legs = record.sh & 3;
    if (legs != 1)
        stroke(display, vertex, record.p1);
    if (legs == 1 || legs == 3)
        stroke(display, vertex, record.p2);
    display->flush();

    const double r = record.lld - 1.5;
    // With a radius of 0 the text has no arc length.
    const double textArc = r == 0 ? 0 : size / r;
    const double pct = record.pct;
    C_arc_geometry arc(vertex, r, a1, span);
    if (pct < 0) {
        arc.start = a1 + span * pct - textArc;
        arc.span = span - span * pct + textArc;
    } else if (pct > 1) {
        arc.span = span * pct + textArc;
    }
    display->arc(arc, pen, mode);
}

// ---- kind 64: coordinate ----

void CDIMENSION::drawCoordinate(C_display *display, T_drawmode mode)
{
    C_box box;
    drawText(display, mode, 0, &box);
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    const C_point &p = record.p1;
    display->segment(C_line_geometry(p - C_point(2, 2), p + C_point(2, 2)), pen, mode);
    display->segment(C_line_geometry(p + C_point(2, -2), p + C_point(-2, 2)), pen, mode);
    display->arc(C_arc_geometry(p, 2, 0, 7), pen, mode);
}
