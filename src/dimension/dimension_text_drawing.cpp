#include "dimension/dimension.h"

#include "annotation/text.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// The width of the text's block without its trailing newline.
double widthWithoutNewline(C_text_params tp)
{
    tp.longestLine = static_cast<int16_t>(tp.longestLine - 1);
    return static_cast<double>(tp.blockWidth());
}

// The text angle along the dimension line: turned by half a turn where the line reads from the
// right, the turn reported for the text point.
double lineTextAngle(double direction, bool fixedDirection, bool &turned)
{
    turned = fixedDirection ? pi / 2 < direction && direction <= 3 * pi / 2
                            : 1.5707963267958966 + 1e-12 < direction && direction <= 3 * pi / 2;
    const double phi = turned ? direction + pi : direction;
    return phi >= 2 * pi ? phi - 2 * pi : phi;
}

} // namespace

void CDIMENSION::drawText(C_display *display, T_drawmode mode, short boxOnly, C_box *box)
{
    C_text_params tp = dimensionTextParams();
    C_string firstLine;
    if (kind() == 8) {
        tp.text = record.text + "\n";
        firstLine = tp.text;
    } else if (kind() == 64 && isPenDrawing()) {
        // A plot shows the coordinate as it is stored.
        tp.text = record.text + "\n";
        firstLine = tp.text;
    } else {
        composeDisplayText(tp.text, 1);
        composeDisplayText(firstLine, 0);
    }
    tp.longestLine = static_cast<int16_t>(firstLine.length());
    tp.lineCount = record.scaleFactor2 != 0 && kind() != 8 ? 2 : 1;

    double phi;
    bool turned = false;
    const int fixed = record.hv & 0x23;
    if (drawsArcLength()) {
        C_point t;
        getPointAtPct(t);
        const double a = lineAngle(record.intersection, t);
        phi = a > pi ? a + pi / 2 : a - pi / 2;
    } else {
        const double phi0 = (record.nc & 4) ? getExtensionDirection(1) : getDirection(1);
        phi = lineTextAngle(phi0, fixed != 0, turned);
    }
    const double w = getTextWidth();
    // A turned text in a fixed direction has its text point on the other side of the line.
    const bool otherSide = turned && fixed != 0;
    if (otherSide)
        record.hv = static_cast<int8_t>(record.hv ^ 0x40);
    C_point s0;
    getTextPoint(s0);
    if (otherSide)
        record.hv = static_cast<int8_t>(record.hv ^ 0x40);
    tp.angle = phi;
    const C_pen_record pen = textPenRecord();

    if (kind() == 64) {
        tp.position = s0;
        if (boxOnly) {
            const std::array<C_point, 4> c = C_text(tp).getBoxCorners();
            *box = C_box(c[0], c[2]).extend(C_box(c[1], c[3]));
        } else if (drawsPen(textPen())) {
            display->text(tp, pen, mode);
        }
        return;
    }

    const double h = record.height;
    const bool framed = record.frameKind >= 1 && record.frameKind <= 4;
    const double m = framed ? h / 2 : 0.0;
    const bool baseline = record.nc & 4;
    short shortened = 0;
    C_point frameCorner;
    if (baseline) {
        C_point start;
        legPoint(start, s0, w, phi, &shortened, 0);
        tp.position = start.offsetNormal(-1.4 * h, phi);
        if (framed) {
            frameCorner = tp.position.offsetNormal(0.4 * h, phi);
            tp.position = polar(tp.position, shortened ? -2 * m : record.charAdvance + m, phi);
            frameCorner = polar(frameCorner, shortened ? -3.5 * m : m / 2, phi);
        }
    } else {
        tp.position = polar(s0, -w / 2, phi);
    }

    if (boxOnly) {
        const std::array<C_point, 4> c = C_text(tp).getBoxCorners();
        *box = C_box(c[0], c[2]).extend(C_box(c[1], c[3]));
        return;
    }

    C_point connection = s0;
    C_point end = s0;
    if (baseline)
        getExtensionEnd(end, (record.nc & 0x18) == 0 || (record.nc & 0x18) == 0x18 ? 2 : 1);

    const bool textPass = drawsPen(textPen());
    if (framed) {
        if (!baseline) {
            frameCorner =
                polar(tp.position, -(record.charAdvance + m), phi).offsetNormal(h, phi);
            tp.position = tp.position.offsetNormal(m, phi);
        }
        const double bh = drawsArcLength() ? 3 * m + h : 2 * m + h;
        if (textPass)
            drawFrame(display, mode, pen, frameCorner, phi, w, bh);
        if (baseline && record.frameKind == 1) {
            const double c = h / 3;
            const C_point b0 = polar(frameCorner, c, phi);
            connection = shortened
                             ? polar(polar(b0, 2 * m + w - 2 * c, phi).offsetNormal(bh / 2, phi),
                                     bh / 2, phi)
                             : polar(b0.offsetNormal(bh / 2, phi), -bh / 2, phi);
        } else if (baseline && record.frameKind == 2) {
            connection = (shortened ? polar(frameCorner, 2 * m + w, phi) : frameCorner)
                             .offsetNormal(bh / 2, phi);
        }
    }

    if ((record.nc & 2) && record.pct != 0.5)
        drawChainLeader(display, mode, tp, w, phi);

    if (!(end == connection) && textPass) {
        display->setColor(piecePen(1, false), mode);
        display->moveTo(end);
        display->lineTo(connection);
        display->flush();
    }

    const C_point position = tp.position;
    if (textPass) {
        if (tp.lineCount == 2)
            tp.position = tp.position.offsetNormal(-2 * h, phi);
        display->text(tp, pen, mode);
        tp.position = position;
    }
    const double textWidth = widthWithoutNewline(tp);

    if ((record.nc & 5) == 4 && textPass) {
        C_point base;
        getExtensionEnd(base, (record.nc & 8) ? 2 : 1);
        drawZeroLabel(display, mode, tp, pen, base, phi, 0);
    }
    drawTextMarks(display, mode, tp, textWidth);
    drawTolerances(display, mode, tp, pen);
}

// A chained text that had to leave its line gets a leader back to the line's middle.
void CDIMENSION::drawChainLeader(C_display *display, T_drawmode mode, const C_text_params &tp,
                                 double w, double phi)
{
    if (!drawsPen(1))
        return;
    const double h = record.height;
    const bool framed = record.frameKind >= 1 && record.frameKind <= 4;
    const double m = framed ? h / 2 : 0.0;
    const C_dim_record &style = *settings().getDimStyle();
    const double hs = style.height;
    const double ds = style.dtd;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    CLINE line(l1, l2);
    C_point q = tp.position.offsetNormal(2 * m, phi);
    const C_point movedQ = framed ? tp.position.offsetNormal(6 * m, phi)
                                  : q.offsetNormal(2 * h + ds, phi);
    const bool outside = textOutside();
    bool moved;
    if (isPenDrawing()) {
        // The plot takes the side of the text alone.
        moved = true;
        if (line.sideOf(tp.position.offsetNormal(ds, phi)) < 0)
            q = movedQ;
    } else {
        C_point foot;
        line.lotPoint(foot, q);
        const C_point u = tp.position.offsetNormal(hs, phi);
        const double distance = u.distance(foot);
        if (line.sideOf(u) < 0) {
            moved = hs + ds < distance || outside;
            if (moved)
                q = movedQ;
        } else {
            moved = hs < distance || outside;
        }
    }
    const double m0 = measure(0);
    if (!moved || !(outside || m0 < static_cast<double>(tp.blockWidth())))
        return;
    display->setColor(piecePen(1, false), mode);
    display->moveTo(polar(q, w / 2, phi));
    display->lineTo(polar(l1, m0 / 2, phi));
    display->flush();
}

void CDIMENSION::drawTextMarks(C_display *display, T_drawmode mode, C_text_params tp,
                               double width)
{
    if (!drawsPen(textPen()))
        return;
    const double h = record.height;
    if ((record.ps & 0x10) && width > 0 && kind() != 8) {
        display->setColor(textPenRecord(), mode);
        const C_point b = polar(tp.position, h - 1, tp.angle + pi / 2);
        display->moveTo(b);
        display->lineTo(polar(b, width, tp.angle));
        display->flush();
        return;
    }
    if (!drawsArcLength() || (record.ps & 0x40))
        return;
    // The arc-length symbol over the text.
    C_point t;
    getPointAtPct(t);
    const double theta = lineAngle(record.intersection, t);
    const double reach = 0.866 * width - record.dtd - h - 1.5;
    const double sideways = h * 0.35 * record.charAdvance;
    const bool framed = record.frameKind != 0;
    C_point centre;
    double start;
    if (theta > pi) {
        centre = polar(polar(t, reach, theta), sideways, theta - pi / 2);
        if (framed)
            centre = polar(centre, -h / 2, theta);
        start = theta - pi - 0.5236;
    } else {
        centre = polar(polar(t, reach, theta + pi), sideways, theta + pi / 2);
        if (framed)
            centre = polar(centre, h / 2, theta);
        start = theta - 0.5236;
    }
    const C_arc_geometry symbol(centre, width - 0.7 * h * record.charAdvance, start, 1.0472);
    display->arc(symbol, textPenRecord(), mode);
}

void CDIMENSION::drawTolerances(C_display *display, T_drawmode mode, C_text_params tp,
                                C_pen_record pen)
{
    // The three-point angle plots its tolerances with its text, the others with the lines.
    if ((record.toleranced & 7) == 0 || !drawsPen(kind() == 16 ? textPen() : 1))
        return;
    pen.pen = 1;
    chooseColor(pen);
    const double w0 = widthWithoutNewline(tp);
    const double h0 = tp.height;
    const C_point base = polar(tp.position, w0, tp.angle);
    tp.height = tp.height * 2 / 3;
    tp.charAdvance = tp.charAdvance * 2 / 3;
    tp.lineCount = 1;
    const auto drawTolerance = [&](const C_string &tolerance, const C_point &position) {
        tp.text = tolerance + "\n";
        tp.longestLine = static_cast<int16_t>(tp.text.length());
        tp.position = position;
        display->text(tp, pen, mode);
    };
    if (record.upper.length() > 0)
        drawTolerance(record.upper,
                      base.offsetNormal(record.toleranced == 1 ? h0 / 2 : h0, tp.angle));
    if (record.lower.length() > 0)
        drawTolerance(record.lower, base);
}
