#include "dimension/dimension.h"

#include "dimension/dimension_floor.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// The closed outline tip, A, B, tip.
void triangle(C_display *display, const C_arrow_outline &outline)
{
    display->moveTo(outline.tip);
    display->lineTo(outline.a);
    display->lineTo(outline.b);
    display->lineTo(outline.tip);
}

// The ring around the centre as 24 separate chords; phi goes on from where the last ring left.
void ring(C_display *display, const C_point &centre, double r, double &phi)
{
    const double step = 2 * pi / 24;
    for (int i = 0; i < 24; ++i, phi += step) {
        display->moveTo(C_point().setPolar(centre, r, phi));
        display->lineTo(C_point().setPolar(centre, r, phi + step));
    }
}

// The end of a and b nearer to the foot, b on a tie, replaced by the foot.
void trimToFoot(C_point &a, C_point &b, const C_point &foot)
{
    if (a.squaredDistance(foot) < b.squaredDistance(foot))
        a = foot;
    else
        b = foot;
}

} // namespace

C_arrowhead arrowheadOf(uint8_t arrow)
{
    switch (arrow & 0x60) {
    case 0x20:
        return {0.174532, 5, 0.23, 5};
    case 0x40:
        return {0.261799, 4, 0.22, 5};
    case 0x60:
        return {0.785398, 3, 0.2, 6};
    default:
        return {0.14, 5, 0.27, 4};
    }
}

std::vector<C_arrow_outline> arrowheadOutlines(uint8_t arrow, C_point tip, double angle,
                                               double scale)
{
    const C_arrowhead head = arrowheadOf(arrow);
    const double h = head.halfOpening;
    const double length = head.length * 0.75 * scale;
    const int count = (arrow & 3) == 2 ? head.outlines : 1;
    std::vector<C_arrow_outline> outlines;
    for (int i = 0; i < count; ++i) {
        const double leg = length - i * head.step * length;
        outlines.push_back({tip, CDIMENSION::polar(tip, leg, angle + h),
                            CDIMENSION::polar(tip, leg, angle - h)});
        tip = CDIMENSION::polar(tip, 0.125 * scale / std::sin(h), angle);
    }
    return outlines;
}

C_line_geometry tickStroke(const C_point &tip, double angle, double scale)
{
    const double reach = 3 * 0.75 * scale;
    return {CDIMENSION::polar(tip, reach, angle - pi / 2 - 0.78),
            CDIMENSION::polar(tip, reach, angle + 0.78)};
}

// ---- dispatch ----

void CDIMENSION::draw(C_display *display, T_drawmode mode)
{
    if (!isDrawable())
        return;
    switch (kind()) {
    case 1:
        drawAngle(display, mode);
        break;
    case 8:
        drawKind8(display, mode);
        break;
    case 16:
        drawKind16(display, mode);
        break;
    case 64:
        drawCoordinate(display, mode);
        break;
    default:
        drawLinear(display, mode);
    }
}

// ---- pen records and shared quantities ----

void CDIMENSION::stroke(C_display *display, const C_point &from, const C_point &to)
{
    display->moveTo(from);
    display->lineTo(to);
}

C_pen_record CDIMENSION::piecePen(int pen, bool keepLineType) const
{
    C_pen_record record = penRecordOf(getAttributes());
    record.pen = static_cast<uint8_t>(pen);
    if (!keepLineType)
        record.lineType = 0;
    chooseColor(record);
    return record;
}

int CDIMENSION::textPen() const
{
    return settings().getPenByTextHeight() != 0 && record.height < 3.5f ? 1 : 2;
}

C_pen_record CDIMENSION::textPenRecord() const
{
    C_pen_record pen = penRecordOf(getAttributes());
    pen.pen = static_cast<uint8_t>(textPen());
    pen.lineType = 0;
    if (!isPenDrawing())
        chooseColor(pen);
    return pen;
}

double CDIMENSION::styleScale() const
{
    const double styleHeight = settings().getDimStyle()->height;
    return styleHeight == 0 ? 1.0 : record.height / styleHeight;
}

bool CDIMENSION::drawsArcLength() const
{
    return (record.hv & 0x10) && kind() != 8 && kind() != 16;
}

// ---- linear, radius and diameter ----

void CDIMENSION::drawLinear(C_display *display, T_drawmode mode)
{
    double w = getTextWidth();
    const uint8_t arrow = record.arrowType;
    if (kind() == 2) {
        const double toCircle = lineAngle(record.p1, record.p2);
        if (!(arrow & 0x10))
            drawArrow(display, mode, record.p2, record.pct < 0 ? toCircle : toCircle + pi);
    } else if (record.nc & 4) {
        w = 0;
        drawBaselineArrows(display, mode);
    } else if ((record.nc & 2) &&
               (measure(0) < w || measure(0) <= 2 * getArrowLength())) {
        drawChainArrows(display, mode);
    } else {
        C_point l1, l2;
        getLinePoint(l1, 1);
        getLinePoint(l2, 2);
        if (!(arrow & 0x10))
            drawArrow(display, mode, l1, getDirection(1));
        if (!(arrow & 0x80))
            drawArrow(display, mode, l2, getDirection(2) + pi);
        tightChainCount() = 0;
    }
    drawDimensionLine(display, mode, w / 2);
    C_box box;
    drawText(display, mode, 0, &box);
}

void CDIMENSION::drawBaselineArrows(C_display *display, T_drawmode mode)
{
    const uint8_t arrow = record.arrowType;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    if (record.nc & 1) {
        if (record.sh & 2) {
            if (!(arrow & 0x10))
                drawArrow(display, mode, l1, d1);
        } else if (!(arrow & 0x80)) {
            drawArrow(display, mode, l2, d1 + pi);
        }
    } else if (record.nc & 8) {
        if (!(arrow & 0x10))
            drawArrow(display, mode, l1, d1);
        if (!(arrow & 0x80))
            drawPointEnd(display, mode, l2, d1 + pi);
    } else {
        if (!(arrow & 0x80))
            drawArrow(display, mode, l2, d1 + pi);
        if (!(arrow & 0x10))
            drawPointEnd(display, mode, l1, d1);
    }
}

// The text or the arrows do not fit: the arrows sit outside and point inward, only at the outer
// ends of a run of tight members, with a point at each inner joint.
void CDIMENSION::drawChainArrows(C_display *display, T_drawmode mode)
{
    const uint8_t arrow = record.arrowType;
    const int nc = record.nc;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    const bool outside = textOutside();
    const auto outsideArrowAt1 = [&] {
        if (!(arrow & 0x10))
            drawArrow(display, mode, l1, outside ? d1 : d1 + pi);
    };
    const auto outsideArrowAt2 = [&] {
        if (!(arrow & 0x80))
            drawArrow(display, mode, l2, outside ? d1 + pi : d1);
    };
    if (!(nc & 1)) {
        tightChainCount() = 0;
        (nc & 0x10) ? outsideArrowAt2() : outsideArrowAt1();
    }
    if (nc & 0x20)
        (nc & 0x10) ? outsideArrowAt1() : outsideArrowAt2();
    if (tightChainCount() != 0) {
        if (!(nc & 0x10)) {
            if (!(arrow & 0x10))
                drawPointEnd(display, mode, l1, d1);
        } else if (!(arrow & 0x80)) {
            drawPointEnd(display, mode, l2, getDirection(2));
        }
    }
    // The pen drawing draws the dimension once a pass, so it counts a tight member as one.
    if (isPenDrawing())
        tightChainCount() = 1;
    else
        ++tightChainCount();
}

// ---- arrows ----

void CDIMENSION::drawArrow(C_display *display, T_drawmode mode, C_point tip, double angle)
{
    drawArrowEnd(display, mode, record.arrowType, tip, angle);
}

void CDIMENSION::drawPointEnd(C_display *display, T_drawmode mode, C_point tip, double angle)
{
    drawArrowEnd(display, mode, static_cast<uint8_t>((record.arrowType & ~0x0C) | 8), tip, angle);
}

void CDIMENSION::drawArrowEnd(C_display *display, T_drawmode mode, uint8_t arrow, C_point tip,
                              double angle)
{
    if (!drawsPen(1))
        return;
    const double scale = settings().getArrowSizeMode() != 0
                             ? std::max(1.0, record.height * 0.8 / 3.5)
                             : styleScale();
    if (turnsArrowOutward())
        angle += pi;
    else if ((record.nc & 0x50) == 0x50)
        angle += pi;
    display->setColor(piecePen(1, true), mode);
    drawArrowShape(display, arrow, tip, angle, scale);
    display->flush();
}

void CDIMENSION::drawArrowShape(C_display *display, uint8_t arrow, C_point tip, double angle,
                                double scale)
{
    const double u = 0.75 * scale;
    const int fill = arrow & 3;
    if (fill == 3)
        return;
    switch (arrow & 0x0C) {
    case 4: {
        const C_line_geometry tick = tickStroke(tip, angle, scale);
        stroke(display, tick.p1, tick.p2);
        return;
    }
    case 8: {
        double phi = 0;
        if (fill == 2) {
            ring(display, tip, 0.8 * u, phi);
            ring(display, tip, 0.5 * u, phi);
        } else {
            ring(display, tip, 1.25 * u, phi);
        }
        return;
    }
    default:
        break;
    }
    const std::vector<C_arrow_outline> outlines = arrowheadOutlines(arrow, tip, angle, scale);
    if (fill == 0) {
        stroke(display, tip, outlines[0].a);
        stroke(display, tip, outlines[0].b);
        return;
    }
    for (const C_arrow_outline &outline : outlines)
        triangle(display, outline);
}

double CDIMENSION::getArrowLength() const
{
    const int form = record.arrowType & 0x0C;
    if (form == 4 || form == 8)
        return 0.0;
    const C_arrowhead head = arrowheadOf(record.arrowType);
    return std::cos(head.halfOpening) * head.length * 0.75 * styleScale();
}

// ---- dimension lines ----

void CDIMENSION::drawDimensionLine(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    // A dimension whose both references are set measures an arc length only along an arc or
    // a fillet.
    C_geometric *e1 = record.e1;
    const bool alongOtherElement =
        e1 && record.e2 && e1->type() != typeArc && e1->type() != typeFillet;
    if (drawsArcLength() && !alongOtherElement)
        drawArcLengthLine(display, mode, size);
    else
        drawStraightDimensionLine(display, mode, size);
}

void CDIMENSION::drawStraightDimensionLine(C_display *display, T_drawmode mode, double size)
{
    const C_pen_record pen = piecePen(1, true);
    const int nc = record.nc;
    if (nc & 4)
        size = 0;
    display->setColor(pen, mode);
    C_point t;
    getPointAtPct(t);
    const double pct = record.pct;
    if (kind() == 2) {
        const double a = lineAngle(record.p1, record.p2);
        const C_point beyondText = polar(t, size, a);
        if ((record.radiusForm & 1) && pct > 0)
            stroke(display, record.p1, pct > 1 ? beyondText : record.p2);
        else
            stroke(display, record.p2, pct > 1 ? beyondText : polar(t, -size, a));
        display->flush();
        return;
    }
    if (!(record.sh & 1))
        drawExtensionLine(display, 1, size);

    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    const C_point tailBeforeL1 = polar(l1, -10, d1);
    const C_point tailAfterL2 = polar(l2, 10, d1);
    if ((nc & 5) == 5) {
        // A baseline member that follows the base draws no line of its own.
    } else if (nc & 2) {
        stroke(display, l1, l2);
        const double m = measure(0);
        const bool fits = m >= 2 * size && m > 2 * getArrowLength() && !textOutside();
        if (!fits && (nc & 0x20)) {
            if (!(nc & 0x10))
                stroke(display, l2, tailAfterL2);
            else
                stroke(display, tailBeforeL1, l1);
        }
        if (!fits && !(nc & 1)) {
            if (!(nc & 0x10))
                stroke(display, tailBeforeL1, l1);
            else
                stroke(display, l2, tailAfterL2);
        }
    } else if (nc & 4) {
        C_point from = l1, to = l2;
        if (nc & 0x20) {
            C_point foot;
            CLINE(l1, l2).lotPoint(foot, record.intersection);
            trimToFoot(from, to, foot);
        }
        stroke(display, from, to);
    } else if (pct < 0) {
        stroke(display, polar(t, -size, d1), tailAfterL2);
    } else if (pct > 1) {
        stroke(display, tailBeforeL1, polar(t, size, d1));
    } else {
        stroke(display, l1, l2);
    }

    if (!(record.sh & 2))
        drawExtensionLine(display, 2, size);
    display->flush();
}

void CDIMENSION::drawArcLengthLine(C_display *display, T_drawmode mode, double size)
{
    const C_pen_record pen = piecePen(1, false);
    const C_point &centre = record.intersection;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double a1 = lineAngle(centre, l1);
    const double a2 = lineAngle(centre, l2);
    const double r = measure(0) > pi / 2 || record.angle < pi
                         ? record.p1.distance(centre) + record.lld
                         : record.p1.distance(record.p2) / 2;
    // A radius of 0 has no arc length to give the tails and the text.
    const double beyond = r == 0 ? 0 : 10 / r;
    const double textArc = r == 0 ? 0 : 2 * size / r;
    const double pct = record.pct;
    C_arc_geometry arc(centre, r, a1, record.angle);
    if (pct < 0) {
        arc.start = a2 + beyond;
        arc.span = (pct - 1) * record.angle - textArc;
    } else if (pct > 1) {
        arc.start = a1 - beyond;
        arc.span = pct * record.angle + textArc;
    }
    display->arc(arc, pen, mode);
    display->setColor(pen, mode);
    if (!(record.sh & 1))
        drawExtensionLine(display, 1, size);
    if (!(record.sh & 2))
        drawExtensionLine(display, 2, size);
    display->flush();
}

void CDIMENSION::drawExtensionLine(C_display *display, short side, double size)
{
    const double lld = record.lld;
    const double mhld = record.mhld;
    const bool shortened = record.sh & 0x10;
    const bool gapAtObject = record.sh & 0x20;
    if (side == 1) {
        C_point end;
        getExtensionEnd(end, 1);
        const double a = getExtensionDirection(1);
        C_point start = record.p1;
        if (shortened && std::fabs(lld) > mhld) {
            if (gapAtObject)
                start = polar(record.p1, mhld, lld > 0 ? a : a + pi);
            else
                start = polar(record.p1, lld > 0 ? lld - mhld : lld + mhld, a);
        }
        stroke(display, start, end);
        return;
    }

    double overshoot = lld >= 0 ? 1.5 : -1.5;
    if (record.nc & 4)
        overshoot = lld >= 0 ? 2 * size + 1.5 : -1.5 - 2 * size;
    const double a = getExtensionDirection(2);
    C_point l;
    getLinePoint(l, 2);
    C_point end;
    const int fixed = record.hv & 0x33;
    if (fixed == 1 || fixed == 2 || fixed == 0x20) {
        CLINE measured(record.p1, record.p2);
        const C_point q = polar(record.p1, lld, a);
        if (measured.sideOf(l) != measured.sideOf(q))
            overshoot = -overshoot;
        end = polar(l, overshoot, a);
    } else if (record.nc & 4) {
        getExtensionEnd(end, 2);
        l = end;
    } else {
        end = polar(l, overshoot, a);
    }
    C_point start = record.p2;
    const double reach = record.p2.distance(l);
    if (shortened && reach > mhld) {
        const double b = std::fabs(lineAngle(record.p2, l) - a) < 0.00001 ? a : a + pi;
        start = polar(record.p2, gapAtObject ? mhld : reach - mhld, b);
    }
    stroke(display, start, end);
}

void CDIMENSION::drawLinesWithoutArrows(C_display *display, T_drawmode mode)
{
    display->setColor(piecePen(1, true), mode);
    if (!(record.sh & 1))
        drawExtensionLine(display, 1, 0);
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    stroke(display, l1, l2);
    if (!(record.sh & 2))
        drawExtensionLine(display, 2, 0);
    display->flush();
}
