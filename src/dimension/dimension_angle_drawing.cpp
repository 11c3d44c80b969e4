/*
 * Computes and draws four kinds of dimension: an angle between two legs, a three-point linear one,
 * a three-point angle and a coordinate mark. For each kind a draw method sends text, lines and
 * arcs to the display, while const helpers return the strokes and arcs as plain geometry without
 * drawing. The helpers share the fields of record, whose flag bits choose which legs, arcs and
 * arrows appear. Angles are in radians, and the two angle kinds measure from the vertex in
 * record.intersection. The text width is needed before the lines, because a dimension line or arc
 * is lengthened when pct puts the text outside 0 to 1.
 */
#include "dimension/dimension.h"

#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Brought once into [0, 2 pi]: minus a turn above it, plus a turn below 0.
double intoTurnOnce(double angle)
{
    // The limits themselves pass through: exactly 2 pi stays 2 pi and does not become 0. An input
    // more than one turn outside the range is still outside it afterwards.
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
        // Directions above pi/2 up to and including 3 pi/2 are turned, which leaves results from 0
        // to pi/2 or above 3 pi/2. For example pi gives 2 pi and then 0, and 3 pi/2 gives 5 pi/2
        // and then pi/2.
        const double turned = direction + pi;
        return turned >= 2 * pi ? turned - 2 * pi : turned;
    }
    return direction;
}

bool sameDirection(double a, double b)
{
    // The difference is not wrapped, so both angles have to come from the same range of one turn.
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
    // This is a copy, so the overrides below leave the shared settings unchanged. Height and
    // character advance come from the record, while the font of the settings stays when the record
    // names none.
    C_text_params tp = *settings().getDimTextParams();
    tp.height = record.height;
    tp.charAdvance = record.charAdvance;
    if (record.font.length() > 0)
        tp.font = record.font;
    return tp;
}

// Takes the direction from the vertex to the text and returns the perpendicular to it that keeps
// the text upright. Opposite directions share one result: pi/4 and 5 pi/4 both give 7 pi/4.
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

// Finds where a text of width distance starts on a leg. Without the flags 0x40 and 4 it is simply
// distance along angle from base. The flag shortened is written only when the text runs back
// toward the vertex, so the caller must set it to 0 first.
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
    // The test above compares doubles exactly, so angle has to be the unrounded leg direction, or
    // that direction after legTextAngle has turned it.
    double r = 1.5;
    if (!away) {
        // This is usually negative, so the text starts before the base and ends at charAdvance -
        // 0.5 past it. With a width of 12 and an advance of 2, r is -10.5 and the end lies at 1.5.
        r = record.charAdvance - distance - 0.5;
        *shortened = 1;
    }
    out = polar(base, r, angle);
}

C_text_params CDIMENSION::zeroLabel(C_text_params tp, const C_point &at, double angle,
                                    short side) const
{
    // The label has to be set before blockWidth is asked for, so that the width is that of the
    // zero. Since tp is passed by value, the caller's text stays as it was.
    setTextOf(tp, "0\n");
    short shortened = 0;
    C_point position;
    legPoint(position, at, static_cast<double>(tp.blockWidth()), angle, &shortened, side);
    tp.position = position.offsetNormal(-1.4 * record.height, angle);
    tp.angle = angle;
    return tp;
}

// ---- kind 1: angle ----

double CDIMENSION::angleStart() const
{
    // Swapping the arguments of lineAngle turns the direction by half a turn, so the measured
    // angle then starts on the far side of the vertex. Bit 8 selects p2 as the starting leg, but
    // only while bit 4 is set.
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
    // The newline goes in after the optional suffix, because it has to be the last character.
    setTextOf(tp, text + "\n");
    return tp;
}

void CDIMENSION::placeAngleText(C_text_params &tp, double w, bool exported) const
{
    const double theta = intoTurnOnce(angleStart() + record.pct * measure(0));
    // The screen keeps the text's near edge a text height closer to the arc.
    const double lift = exported ? 0.0 : record.height;
    // Upright text has its upper side facing away from the vertex in the upper half turn and
    // toward it in the lower one, so dtd changes sign with the half. With lld 50, dtd 5 and height
    // 3 the screen radius is 52 above and 48 below; exported it is 55 and 45.
    const double radius = 0 <= theta && theta < pi ? record.lld + record.dtd - lift
                                                   : record.lld - record.dtd + lift;
    tp.angle = uprightTextAngle(theta);
    // Going back half the width along the text's own angle centres it on theta.
    tp.position = polar(polar(record.intersection, radius, theta), -w / 2, tp.angle);
}

void CDIMENSION::placeAngleValueText(C_text_params &tp, double w) const
{
    // Without bit 0x40 the value sits at the arc; with it, the value is written along the second
    // leg, starting from lld + dtd from the vertex.
    if (!(record.nc & 0x40)) {
        placeAngleText(tp, w);
        return;
    }
    const double theta = lineAngle(record.intersection, record.p2);
    tp.angle = legTextAngle(theta);
    short shortened = 0;
    C_point start;
    legPoint(start, polar(record.intersection, record.lld + record.dtd, theta), w, tp.angle,
             &shortened, 0);
    tp.position = start.offsetNormal(-1.4 * record.height, tp.angle);
}

C_text_params CDIMENSION::drivingZeroLabel(const C_text_params &tp) const
{
    C_point legEnd;
    getExtensionEnd(legEnd, 1);
    // Side 1 makes legPoint compare with the direction to p1, the same one this angle is made
    // from.
    return zeroLabel(tp, legEnd, legTextAngle(lineAngle(record.intersection, record.p1)), 1);
}

void CDIMENSION::drawAngle(C_display *display, T_drawmode mode)
{
    C_text_params tp = angleTextParams();
    const double w = getTextWidth();
    // The placement has to come before the frame, the text, the marks and the tolerances, which
    // take their position from tp.
    placeAngleValueText(tp, w);

    drawAngleLine(display, mode, w / 2);

    const C_pen_record pen = textPenRecord();
    if (hasFrame()) {
        const C_point corner = enterFrame(tp);
        if (drawsPen(textPen()))
            drawFrame(display, mode, pen, corner, tp.angle, w, 2 * record.height);
    }
    if (drawsPen(textPen()))
        display->text(tp, pen, mode);
    drawTextMarks(display, mode, tp, w);
    drawTolerances(display, mode, tp, pen);

    // The zero belongs to a dimension with bit 0x40 set and bit 1 clear; one with both bits set
    // gets no zero here.
    if ((record.nc & 0x41) == 0x40 && drawsPen(textPen()))
        display->text(drivingZeroLabel(tp), pen, mode);

    angleArrows(arrowEndsOn(display, mode));
}

void CDIMENSION::angleArrows(const C_arrow_end &put)
{
    const C_point &vertex = record.intersection;
    const uint8_t arrow = record.arrowType;
    // With bit 0x40 there is a single arrow, on the second leg. In both cases a set bit in
    // arrowType suppresses an arrow: 0x10 the one at the start, 0x80 the one at the end.
    if (record.nc & 0x40) {
        const double theta = lineAngle(vertex, record.p2);
        if (!(arrow & 0x80))
            put(arrow, polar(vertex, record.lld, theta), theta - pi / 2);
        return;
    }
    const double a0 = angleStart();
    const double span = measure(0);
    // For a positive span both arrow directions point into the arc. With a0 = 0 and a span of
    // pi/2, the start arrow gets pi/2 and the end arrow gets 0.
    if (!(arrow & 0x10))
        put(arrow, polar(vertex, record.lld, a0), a0 + pi / 2);
    if (!(arrow & 0x80))
        put(arrow, polar(vertex, record.lld, a0 + span), a0 + span - pi / 2);
}

void CDIMENSION::drawAngleLine(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    if (hasAngleArc())
        display->arc(drawnAngleArc(size), pen, mode);
    // strokeAll is given no pen, so the colour must be set on the display first; the arc carries
    // its pen with it.
    display->setColor(pen, mode);
    strokeAll(display, angleLegs());
    display->flush();
}

// A driving angle that follows another draws no arc of its own.
bool CDIMENSION::hasAngleArc() const
{
    return (record.nc & 0x41) != 0x41;
}

// Returns the measured arc, lengthened when the text lies outside it. Lengths are divided by the
// radius to become angles; size is half the text width when drawing.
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
        // The arc begins half a text before the text's centre and ends a tail past the far leg.
        // With a0 0, span 1, pct -0.5, lld 100 and size 5 it starts at -0.55 and spans 1.65,
        // ending at 1.1.
        arc.start = a0 + pct * span - textArc;
        arc.span = span - pct * span + textArc + tail;
    } else if (pct > 1) {
        arc.start = a0 - tail;
        arc.span = pct * span + textArc + tail;
    }
    return arc;
}

C_arc_geometry CDIMENSION::drawnAngleArc(double size) const
{
    C_arc_geometry arc = angleArc(size);
    // Only start and span are replaced by the stored values; centre and radius still come from
    // angleArc.
    if (record.nc & 0x40) {
        arc.start = record.arcStart;
        arc.span = record.arcSpan;
    }
    return arc;
}

std::vector<C_line_geometry> CDIMENSION::angleLegs() const
{
    const double a0 = angleStart();
    std::vector<C_line_geometry> legs;
    if (!(record.nc & 1))
        angleLeg(1, a0, legs);
    angleLeg(2, a0 + measure(0), legs);
    return legs;
}

// Adds at most one line, the piece needed to carry the leg 1.5 past the arc. Nothing is added when
// the element already reaches far enough.
void CDIMENSION::angleLeg(short side, double direction, std::vector<C_line_geometry> &legs) const
{
    const C_point &p = side == 1 ? record.p1 : record.p2;
    C_geometric *element = side == 1 ? record.e1 : record.e2;
    const C_point &vertex = record.intersection;
    const double lld = record.lld;
    if (!element) {
        // With p 30 from the vertex and lld 50, the line goes 21.5 past p and ends 51.5 from the
        // vertex.
        legs.emplace_back(vertex, polar(p, lld - p.distance(vertex) + 1.5, direction));
        return;
    }
    // A line leg reaches from its other end when the measured point is one of its ends.
    C_point a = p;
    if (element->type() == typeLine) {
        const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
        // When p is neither end of the line, its first end is taken.
        a = g.p1 == p ? g.p2 : g.p1;
    }
    const double reach = a.distance(vertex);
    // These bits ask for the leg on the far side of the vertex. If a lies on the same side as p,
    // the line runs from a through the vertex; otherwise a is already on the far side and only the
    // missing length is added.
    if (record.hv & (side == 1 ? 4 : 8)) {
        const double b = lineAngle(p, vertex);
        if (sameDirection(lineAngle(a, vertex), b))
            legs.emplace_back(a, polar(a, reach + lld + 1.5, b));
        else if (reach * reach < lld * lld)
            legs.emplace_back(a, polar(a, lld - reach + 1.5, b));
        return;
    }
    const double pointReach = p.distance(vertex);
    // Comparing squares ignores the sign of lld.
    if (pointReach * pointReach < lld * lld)
        legs.emplace_back(p, polar(p, lld - pointReach + 1.5, direction));
    else if (!(a == vertex) && sameDirection(lineAngle(vertex, a), lineAngle(vertex, p)) &&
             reach * reach > lld * lld)
        legs.emplace_back(a, polar(a, lld - reach - 1.5, direction));
}

// ---- kind 8: three-point linear ----

void CDIMENSION::drawKind8(C_display *display, T_drawmode mode)
{
    kind8Arrows(arrowEndsOn(display, mode));
    drawKind8Lines(display, mode, getTextWidth() / 2);
    C_box box;
    drawText(display, mode, 0, &box);
}

void CDIMENSION::kind8Arrows(const C_arrow_end &put)
{
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    const uint8_t arrow = record.arrowType;
    // The low bits of sh hide an arrow independently of arrowType: bit 1 the one at l1, bit 2 the
    // one at l2.
    if (!(record.sh & 1) && !(arrow & 0x10))
        put(arrow, l1, d1);
    if (!(record.sh & 2) && !(arrow & 0x80))
        put(arrow, l2, d1 + pi);
}

void CDIMENSION::drawKind8Lines(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    display->setColor(piecePen(1, true), mode);
    strokeAll(display, kind8Strokes(size, false));
    display->flush();
}

std::vector<C_line_geometry> CDIMENSION::kind8Strokes(double size, bool exported) const
{
    C_point t, l1, l2;
    getPointAtPct(t);
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    std::vector<C_line_geometry> lines;
    // Values 0 and 2 give the first extension line, 1 gives the second and 3 gives both.
    // kind16Legs chooses its legs by the same rule.
    const int legs = record.sh & 3;
    if (legs != 1)
        lines.push_back(extensionLine(1, 0, exported));
    if (legs == 1 || legs == 3)
        lines.push_back(extensionLine(2, 0, exported));
    const double d1 = getDirection(1);
    // A text beyond an end pulls that end of the line out to half a text past the text's centre t;
    // the other end stays at its line point.
    lines.emplace_back(record.pct < 0 ? polar(t, -size, d1) : l1,
                       record.pct > 1 ? polar(t, size, d1) : l2);
    return lines;
}

// ---- kind 16: three-point angle ----

void CDIMENSION::placeKind16Text(C_text_params &tp, double w, bool exported) const
{
    // Works like placeAngleText, but about a radius of lld - 1.5. The arrows and the arc use that
    // radius too, so a change to it has to be made in each of them.
    const double theta =
        intoTurnOnce(measure(0) * record.pct + lineAngle(record.intersection, record.p1));
    const double lowered = exported ? 0.0 : record.height;
    const double radius = 0 <= theta && theta < pi ? record.lld - 1.5 + record.dtd - lowered
                                                   : record.lld - 1.5 - record.dtd + lowered;
    tp.angle = uprightTextAngle(theta);
    tp.position = polar(polar(record.intersection, radius, theta), -w / 2, tp.angle);
}

void CDIMENSION::drawKind16(C_display *display, T_drawmode mode)
{
    C_text_params tp = dimensionTextParams();
    setTextOf(tp, record.text + "\n");
    const double w = getTextWidth();
    placeKind16Text(tp, w);

    drawKind16Lines(display, mode, w);
    const C_pen_record pen = textPenRecord();
    if (drawsPen(textPen()))
        display->text(tp, pen, mode);
    drawTolerances(display, mode, tp, pen);

    kind16Arrows(arrowEndsOn(display, mode));
}

void CDIMENSION::kind16Arrows(const C_arrow_end &put)
{
    const C_point &vertex = record.intersection;
    const double a1 = lineAngle(vertex, record.p1);
    const double span = measure(0);
    const uint8_t arrow = record.arrowType;
    const double r = record.lld - 1.5;
    // Only one arrow is put, at the p1 end, or at the p2 end when bit 1 of sh is set. It turns
    // round when the text lies past the opposite end, and the bit that suppresses it then changes
    // from 0x80 to 0x10. With a1 = 0 at the p1 end, pct 0.5 gives pi/2 and pct 1.2 gives -pi/2.
    if (!(record.sh & 1)) {
        const C_point tip = polar(vertex, r, a1);
        if (record.pct > 1) {
            if (!(arrow & 0x10))
                put(arrow, tip, a1 - pi / 2);
        } else if (!(arrow & 0x80)) {
            put(arrow, tip, a1 + pi / 2);
        }
    } else {
        const C_point tip = polar(vertex, r, a1 + span);
        if (record.pct < 0) {
            if (!(arrow & 0x10))
                put(arrow, tip, a1 + span + pi / 2);
        } else if (!(arrow & 0x80)) {
            put(arrow, tip, a1 + span - pi / 2);
        }
    }
}

void CDIMENSION::drawKind16Lines(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    display->setColor(pen, mode);
    strokeAll(display, kind16Legs());
    display->flush();
    display->arc(kind16Arc(size), pen, mode);
}

std::vector<C_line_geometry> CDIMENSION::kind16Legs() const
{
    std::vector<C_line_geometry> legs;
    const int shown = record.sh & 3;
    if (shown != 1)
        legs.emplace_back(record.intersection, record.p1);
    if (shown == 1 || shown == 3)
        legs.emplace_back(record.intersection, record.p2);
    return legs;
}

// Lengthens the arc toward an outlying text as angleArc does, but adds no tail at the opposite
// end. With a1 0, span 1, pct -0.2, r 100 and size 10, it starts at -0.3 and spans 1.3, so it
// still ends at 1.
C_arc_geometry CDIMENSION::kind16Arc(double size) const
{
    const C_point &vertex = record.intersection;
    const double a1 = lineAngle(vertex, record.p1);
    const double span = measure(0);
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
    return arc;
}

// ---- kind 64: coordinate ----

void CDIMENSION::drawCoordinate(C_display *display, T_drawmode mode)
{
    C_box box;
    // The text is drawn before the test of pen 1, so it does not depend on that pen.
    drawText(display, mode, 0, &box);
    if (!drawsPen(1))
        return;
    const C_pen_record pen = piecePen(1, false);
    for (const C_line_geometry &line : coordinateCross())
        display->segment(line, pen, mode);
    display->arc(coordinateCircle(), pen, mode);
}

std::vector<C_line_geometry> CDIMENSION::coordinateCross() const
{
    const C_point &p = record.p1;
    // Two diagonals cross at p1. Their ends lie about 2.83 from it, so they stick out of the
    // circle of radius 2.
    return {{p - C_point(2, 2), p + C_point(2, 2)}, {p + C_point(2, -2), p + C_point(-2, 2)}};
}

C_arc_geometry CDIMENSION::coordinateCircle() const
{
    // A span of 7 radians exceeds the 2 pi of a full turn, about 6.28, so the arc closes into a
    // circle.
    return C_arc_geometry(record.p1, 2, 0, 7);
}
