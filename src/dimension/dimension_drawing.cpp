#include "dimension/dimension.h"

#include "dimension/dimension_floor.h"
#include "dimension/dimension_strokes.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// The closed outline tip, A, B, tip.
void triangle(C_dimension_strokes &out, const C_arrow_outline &outline)
{
    out.moveTo(outline.tip);
    out.lineTo(outline.a);
    out.lineTo(outline.b);
    out.lineTo(outline.tip);
}

// The ring around the centre as separate chords; phi goes on from where the last ring left.
void ring(C_dimension_strokes &out, const C_point &centre, double r, int chords, double &phi)
{
    const double step = 2 * pi / chords;
    for (int i = 0; i < chords; ++i, phi += step) {
        out.moveTo(C_point().setPolar(centre, r, phi));
        out.lineTo(C_point().setPolar(centre, r, phi + step));
    }
}

// The strokes of a dimension drawn on the display with the pen already set.
class C_display_strokes : public C_dimension_strokes
{
public:
    explicit C_display_strokes(C_display *display) : display(display) {}
    void moveTo(const C_point &p) override { display->moveTo(p); }
    void lineTo(const C_point &p) override { display->lineTo(p); }
    bool fill(std::span<const C_point> outline) override { return display->fillInPen(outline); }

private:
    C_display *display;
};


// The end of a and b nearer to the foot, b on a tie, replaced by the foot.
void trimToFoot(C_point &a, C_point &b, const C_point &foot)
{
    if (a.squaredDistance(foot) < b.squaredDistance(foot))
        a = foot;
    else
        b = foot;
}

// The length along the line of an arrowhead of the arrow byte at the scale; 0 for ticks and
// points.
double arrowLengthAt(uint8_t arrow, double scale)
{
    const int form = arrow & 0x0C;
    if (form == 4 || form == 8)
        return 0.0;
    const C_arrowhead head = arrowheadOf(arrow);
    return std::cos(head.halfOpening) * head.length * 0.75 * scale;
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

void CDIMENSION::strokeAll(C_display *display, const std::vector<C_line_geometry> &lines)
{
    for (const C_line_geometry &line : lines)
        stroke(display, line.p1, line.p2);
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

double CDIMENSION::arrowScale() const
{
    return settings().getArrowSizeMode() != 0 ? std::max(1.0, record.height * 0.8 / 3.5)
                                              : styleScale();
}

bool CDIMENSION::isTightChain() const
{
    const double arrow = arrowLengthAt(record.arrowType, arrowScale());
    return (record.nc & 2) && !(measure(0) > getTextWidth() + 2 * arrow);
}

bool CDIMENSION::drawsArcLength() const
{
    return (record.hv & 0x10) && kind() != 8 && kind() != 16;
}

// ---- linear, radius and diameter ----

CDIMENSION::C_arrow_end CDIMENSION::arrowEndsOn(C_display *display, T_drawmode mode)
{
    return [this, display, mode](uint8_t arrow, C_point tip, double angle) {
        drawArrowEnd(display, mode, arrow, tip, angle);
    };
}

void CDIMENSION::drawLinear(C_display *display, T_drawmode mode)
{
    const double w = linearArrows(arrowEndsOn(display, mode), isPenDrawing());
    drawDimensionLine(display, mode, w / 2);
    C_box box;
    drawText(display, mode, 0, &box);
}

double CDIMENSION::linearArrows(const C_arrow_end &put, bool countTightOnce)
{
    double w = getTextWidth();
    const uint8_t arrow = record.arrowType;
    if (kind() == 2) {
        const double toCircle = lineAngle(record.p1, record.p2);
        if (!(arrow & 0x10))
            put(arrow, record.p2, record.pct < 0 ? toCircle : toCircle + pi);
    } else if (record.nc & 4) {
        w = 0;
        baselineArrows(put);
    } else if (isTightChain()) {
        chainArrows(put, countTightOnce);
    } else {
        C_point l1, l2;
        getLinePoint(l1, 1);
        getLinePoint(l2, 2);
        if (!(arrow & 0x10))
            put(arrow, l1, getDirection(1));
        if (!(arrow & 0x80))
            put(arrow, l2, getDirection(2) + pi);
        tightChainCount() = 0;
    }
    return w;
}

uint8_t CDIMENSION::pointEndOf(uint8_t arrow)
{
    return static_cast<uint8_t>((arrow & ~0x0C) | 8);
}

void CDIMENSION::baselineArrows(const C_arrow_end &put)
{
    const uint8_t arrow = record.arrowType;
    const uint8_t point = pointEndOf(arrow);
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    if (record.nc & 1) {
        if (record.sh & 2) {
            if (!(arrow & 0x10))
                put(arrow, l1, d1);
        } else if (!(arrow & 0x80)) {
            put(arrow, l2, d1 + pi);
        }
    } else if (record.nc & 8) {
        if (!(arrow & 0x10))
            put(arrow, l1, d1);
        if (!(arrow & 0x80))
            put(point, l2, d1 + pi);
    } else {
        if (!(arrow & 0x80))
            put(arrow, l2, d1 + pi);
        if (!(arrow & 0x10))
            put(point, l1, d1);
    }
}

// The text or the arrows do not fit: the arrows sit outside and point inward, only at the outer
// ends of a run of tight members, with a point at each inner joint.
void CDIMENSION::chainArrows(const C_arrow_end &put, bool countTightOnce)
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
            put(arrow, l1, outside ? d1 : d1 + pi);
    };
    const auto outsideArrowAt2 = [&] {
        if (!(arrow & 0x80))
            put(arrow, l2, outside ? d1 + pi : d1);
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
                put(pointEndOf(arrow), l1, d1);
        } else if (!(arrow & 0x80)) {
            put(pointEndOf(arrow), l2, getDirection(2));
        }
    }
    // A drawing that puts the dimension down once a pass (a plot) or once at all (an export)
    // counts a tight member as one.
    if (countTightOnce)
        tightChainCount() = 1;
    else
        ++tightChainCount();
}

// ---- arrows ----

void CDIMENSION::drawArrow(C_display *display, T_drawmode mode, C_point tip, double angle)
{
    drawArrowEnd(display, mode, record.arrowType, tip, angle);
}

void CDIMENSION::drawArrowEnd(C_display *display, T_drawmode mode, uint8_t arrow, C_point tip,
                              double angle)
{
    if (!drawsPen(1))
        return;
    display->setColor(piecePen(1, true), mode);
    C_display_strokes strokes(display);
    arrowStrokes(strokes, arrow, tip, turnedArrowAngle(angle), arrowScale(), 24);
    display->flush();
}

double CDIMENSION::turnedArrowAngle(double angle) const
{
    if (turnsArrowOutward())
        return angle + pi;
    if ((record.nc & 0x50) == 0x50)
        return angle + pi;
    return angle;
}

void CDIMENSION::arrowStrokes(C_dimension_strokes &out, uint8_t arrow, C_point tip, double angle,
                              double scale, int ringChords)
{
    const double u = 0.75 * scale;
    const int fill = arrow & 3;
    if (fill == 3)
        return;
    switch (arrow & 0x0C) {
    case 4: {
        const C_line_geometry tick = tickStroke(tip, angle, scale);
        out.stroke(tick.p1, tick.p2);
        return;
    }
    case 8: {
        double phi = 0;
        if (fill == 2) {
            ring(out, tip, 0.8 * u, ringChords, phi);
            ring(out, tip, 0.5 * u, ringChords, phi);
        } else {
            ring(out, tip, 1.25 * u, ringChords, phi);
        }
        return;
    }
    default:
        break;
    }
    const std::vector<C_arrow_outline> outlines = arrowheadOutlines(arrow, tip, angle, scale);
    if (fill == 0) {
        out.stroke(tip, outlines[0].a);
        out.stroke(tip, outlines[0].b);
        return;
    }
    // A device that fills areas fills the head and strokes its outline; the nested outlines
    // would show as stripes between their strokes.
    const C_arrow_outline &head = outlines[0];
    if (fill == 2 && out.fill(std::array{head.tip, head.a, head.b})) {
        if (!out.fillHasOutline())
            triangle(out, head);
        return;
    }
    for (const C_arrow_outline &outline : outlines)
        triangle(out, outline);
}

double CDIMENSION::getArrowLength() const
{
    return arrowLengthAt(record.arrowType, styleScale());
}

// ---- dimension lines ----

void CDIMENSION::drawDimensionLine(C_display *display, T_drawmode mode, double size)
{
    if (!drawsPen(1))
        return;
    if (takesArcLengthLine())
        drawArcLengthLine(display, mode, size);
    else
        drawStraightDimensionLine(display, mode, size);
}

// A dimension whose both references are set measures an arc length only along an arc or a
// fillet.
bool CDIMENSION::takesArcLengthLine() const
{
    C_geometric *e1 = record.e1;
    const bool alongOtherElement =
        e1 && record.e2 && e1->type() != typeArc && e1->type() != typeFillet;
    return drawsArcLength() && !alongOtherElement;
}

void CDIMENSION::drawStraightDimensionLine(C_display *display, T_drawmode mode, double size)
{
    display->setColor(piecePen(1, true), mode);
    strokeAll(display, straightLineStrokes(size, false));
    display->flush();
}

std::vector<C_line_geometry> CDIMENSION::straightLineStrokes(double size, bool exported) const
{
    const int nc = record.nc;
    if (nc & 4)
        size = 0;
    C_point t;
    getPointAtPct(t);
    const double pct = record.pct;
    if (kind() == 2) {
        const double a = lineAngle(record.p1, record.p2);
        const C_point beyondText = polar(t, size, a);
        if ((record.radiusForm & 1) && (exported || pct > 0))
            return {{record.p1, pct > 1 ? beyondText : record.p2}};
        return {{record.p2, pct > 1 ? beyondText : polar(t, -size, a)}};
    }

    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    const C_point tailBeforeL1 = polar(l1, -10, d1);
    const C_point tailAfterL2 = polar(l2, 10, d1);
    std::vector<C_line_geometry> line;
    std::vector<C_line_geometry> tails;
    if ((nc & 5) == 5) {
        // A baseline member that follows the base draws no line of its own.
    } else if (nc & 2) {
        line.emplace_back(l1, l2);
        const bool fits = !isTightChain() && (exported || !textOutside());
        if (!fits && (nc & 0x20)) {
            if (!(nc & 0x10))
                tails.emplace_back(l2, tailAfterL2);
            else
                tails.emplace_back(tailBeforeL1, l1);
        }
        if (!fits && !(nc & 1)) {
            if (!(nc & 0x10))
                tails.emplace_back(tailBeforeL1, l1);
            else
                tails.emplace_back(l2, tailAfterL2);
        }
    } else if (nc & 4) {
        C_point from = l1, to = l2;
        if (nc & 0x20) {
            C_point foot;
            CLINE(l1, l2).lotPoint(foot, record.intersection);
            trimToFoot(from, to, foot);
        }
        line.emplace_back(from, to);
    } else if (pct < 0) {
        line.emplace_back(polar(t, -size, d1), tailAfterL2);
    } else if (pct > 1) {
        line.emplace_back(tailBeforeL1, polar(t, size, d1));
    } else {
        line.emplace_back(l1, l2);
    }

    // The screen draws the line between the extension lines, the exports after them.
    std::vector<C_line_geometry> lines;
    if (!(record.sh & 1))
        lines.push_back(extensionLine(1, size, exported));
    if (!exported)
        lines.insert(lines.end(), line.begin(), line.end());
    lines.insert(lines.end(), tails.begin(), tails.end());
    if (!(record.sh & 2))
        lines.push_back(extensionLine(2, size, exported));
    if (exported)
        lines.insert(lines.end(), line.begin(), line.end());
    return lines;
}

void CDIMENSION::drawArcLengthLine(C_display *display, T_drawmode mode, double size)
{
    const C_pen_record pen = piecePen(1, false);
    display->arc(arcLengthArc(size), pen, mode);
    display->setColor(pen, mode);
    if (!(record.sh & 1))
        drawExtensionLine(display, 1, size);
    if (!(record.sh & 2))
        drawExtensionLine(display, 2, size);
    display->flush();
}

C_arc_geometry CDIMENSION::arcLengthArc(double size) const
{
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
    return arc;
}

void CDIMENSION::drawExtensionLine(C_display *display, short side, double size)
{
    const C_line_geometry line = extensionLine(side, size, false);
    stroke(display, line.p1, line.p2);
}

C_line_geometry CDIMENSION::extensionLine(short side, double size, bool exported) const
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
        return {start, end};
    }

    // The exports count an lld of 0 as negative.
    const bool positive = exported ? lld > 0 : lld >= 0;
    double overshoot = positive ? 1.5 : -1.5;
    if (record.nc & 4)
        overshoot = positive ? 2 * size + 1.5 : -1.5 - 2 * size;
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
    return {start, end};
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
