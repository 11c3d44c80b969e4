/*
 * Lays out a dimension's text with its frame, leaders, marks and tolerances, and draws it or hands
 * the same geometry to the explosion and to a hatch. placeText composes the value and finds its
 * angle and start; layoutText adds the frame corner, box height and leader ends, and drawText
 * strokes the parts from that result. frameOutline yields the frame as plain pieces that other
 * methods read by index. Marks and tolerances are derived from the text parameters, so the
 * position must be settled first. A plot also keeps frame corners in framePoints.
 */
#include "dimension/dimension.h"
#include "dimension/dimension_frame.h"

#include "annotation/text.h"
#include "database/group.h"
#include "dimension/dimension_explode.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/settings.h"

#include <cmath>
#include <vector>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// The width of the text's block without its trailing newline.
double widthWithoutNewline(C_text_params tp)
{
    // longestLine must count the newline on entry, as placeText leaves it: a count of 5 for
    // "12.5\n" is measured here as 4. The caller's copy keeps its count.
    tp.longestLine = static_cast<int16_t>(tp.longestLine - 1);
    return static_cast<double>(tp.blockWidth());
}

// The text angle along the dimension line: turned by half a turn where the line reads from the
// right, the turn reported for the text point. The screen turns a free direction only a hair past
// the quarter turn and brings a whole turn back to 0; the export turns at the quarter turn and
// keeps a whole turn.
double lineTextAngle(double direction, bool fixedDirection, bool exported, bool &turned)
{
    turned = fixedDirection || exported
                 ? pi / 2 < direction && direction <= 3 * pi / 2
                 : 1.5707963267958966 + 1e-12 < direction && direction <= 3 * pi / 2;
    const double phi = turned ? direction + pi : direction;
    const bool pastTurn = exported ? phi > 2 * pi : phi >= 2 * pi;
    return pastTurn ? phi - 2 * pi : phi;
}

} // namespace

// Builds the frame in its own axes from the lower left corner, with d as the text's direction. The
// order of the pieces is a contract: kind 1 gives top, bottom, left end, right end; kind 2 gives
// left, top, right, bottom. Kinds outside 1 to 4 give an empty list, which must not be indexed.
std::vector<C_frame_piece> frameOutline(int kind, const C_point &corner, double d, double h,
                                        double w, double bh, bool closed)
{
    const double m = h / 2;
    const double bw = 2 * m + w;
    const double c = h / 3;
    const C_point along(std::cos(d), std::sin(d));
    const C_point normal(-along.y, along.x);
    const auto at = [&](const C_point &origin, double x, double y) {
        return origin + along * x + normal * y;
    };
    const auto line = [](const C_point &a, const C_point &b) {
        return C_frame_piece{false, C_point(), a, b};
    };
    const auto arc = [](const C_point &z, const C_point &a, const C_point &b) {
        return C_frame_piece{true, z, a, b};
    };
    const C_point a1 = at(corner, 0, bh), a2 = at(corner, bw, bh), a3 = at(corner, bw, 0);
    if (kind == 1) {
        // The straight edges stop h / 3 short of the box, and half circles of radius bh / 2 bulge
        // from there. With h = 3, w = 10 and bh = 6 the edges run from 1 to 12 and the ends reach
        // -2 and 15.
        const C_point b0 = at(corner, c, 0);
        const C_point topLeft = at(b0, 0, bh), topRight = at(b0, bw - 2 * c, bh);
        const C_point bottomRight = at(b0, bw - 2 * c, 0);
        return {line(topLeft, topRight), line(bottomRight, b0),
                arc(at(b0, 0, bh / 2), topLeft, b0),
                arc(at(b0, bw - 2 * c, bh / 2), bottomRight, topRight)};
    }
    if (kind == 2 || (kind == 3 && closed))
        return {line(corner, a1), line(a1, a2), line(a2, a3), line(a3, corner)};
    if (kind == 3)
        return {line(corner, a1),           line(a2, a3),
                line(corner, at(corner, c, 0)), line(a1, at(corner, c, bh)),
                line(a2, at(corner, bw - c, bh)), line(a3, at(corner, bw - c, 0))};
    if (kind != 4)
        return {};
    // The centres lie h inside the box, so with bh = 2h each arc spans a quarter turn and bulges
    // about 0.41h past the box.
    std::vector<C_frame_piece> pieces{arc(at(corner, h, bh / 2), a1, corner),
                                      arc(at(corner, bw - h, bh / 2), a3, a2)};
    if (closed) {
        pieces.push_back(line(a1, a2));
        pieces.push_back(line(corner, a3));
    }
    return pieces;
}

// The arc runs counterclockwise from the first point to the second, so swapping the ends makes it
// bulge the other way. From 7pi/4 to pi/4 the difference is -3pi/2 and the span becomes pi/2. The
// radius comes from the first point alone.
C_arc_geometry frameArc(const C_point &centre, const C_point &from, const C_point &to)
{
    const double start = lineAngle(centre, from);
    double span = lineAngle(centre, to) - start;
    if (span < 0)
        span += 2 * pi;
    return C_arc_geometry(centre, from.distance(centre), start, span);
}

namespace {

C_box textBox(const C_text_params &tp)
{
    const std::array<C_point, 4> c = C_text(tp).getBoxCorners();
    return C_box(c[0], c[2]).extend(C_box(c[1], c[3]));
}

} // namespace

// Expects the position before enterFrame raises it; taken afterwards, the corner would come out
// half a text height too high.
C_point CDIMENSION::frameCornerAt(const C_text_params &tp) const
{
    const double m = record.height / 2.0;
    return polar(tp.position, -(record.charAdvance + m), tp.angle)
        .offsetNormal(record.height, tp.angle);
}

C_point CDIMENSION::enterFrame(C_text_params &tp) const
{
    const C_point corner = frameCornerAt(tp);
    tp.position = tp.position.offsetNormal(record.height / 2.0, tp.angle);
    return corner;
}

// A coordinate text (kind 64) starts at s0 itself, a plain one is centred on s0, and a baseline
// one (nc & 4) is placed along its leg. shortened is passed on in the baseline case only, and
// frameCorner is filled just when that text has a frame, so callers start shortened at 0 and work
// out the other corners themselves.
void CDIMENSION::placeText(C_text_params &tp, C_point &s0, double &w, short &shortened,
                           C_point &frameCorner, short withSecond)
{
    tp = dimensionTextParams();
    C_string firstLine;
    if (kind() == 8) {
        tp.text = record.text + "\n";
        firstLine = tp.text;
    } else if (kind() == 64 && isPenDrawing()) {
        // A plot shows the coordinate as it is stored.
        tp.text = record.text + "\n";
        firstLine = tp.text;
    } else {
        composeDisplayText(tp.text, withSecond);
        composeDisplayText(firstLine, 0);
    }
    tp.longestLine = static_cast<int16_t>(firstLine.length());
    tp.lineCount = withSecond != 0 && record.scaleFactor2 != 0 && kind() != 8 ? 2 : 1;

    const double phi = textAngleAndPoint(s0, false);
    tp.angle = phi;
    w = getTextWidth();
    tp.position = s0;
    if (kind() == 64)
        return;
    if (!(record.nc & 4)) {
        tp.position = polar(s0, -w / 2, phi);
        return;
    }
    const double h = record.height;
    tp.position =
        placeBaselineText(s0, w, phi, 1.4 * h, hasFrame(), h / 2, shortened, frameCorner);
}

double CDIMENSION::textAngleAndPoint(C_point &point, bool exported) const
{
    bool turned = false;
    const int fixed = record.hv & 0x23;
    double angle;
    // An arc-length text stands square to the radius through its point. At a = pi/2 the angle is 0
    // and at a = 3pi/2 it is 2pi, so the text is upright at both. The angle is not reduced to one
    // turn, and turned stays false.
    if (drawsArcLength()) {
        C_point t;
        getPointAtPct(t);
        const double a = lineAngle(record.intersection, t);
        angle = a > pi ? a + pi / 2 : a - pi / 2;
    } else {
        const double phi0 = (record.nc & 4) ? getExtensionDirection(1) : getDirection(1);
        angle = lineTextAngle(phi0, fixed != 0, exported, turned);
    }
    if (exported)
        getTextAnchor(point, turned);
    else
        getTextPoint(point, turned);
    return angle;
}

// Starts from the leg point, lowers the text by drop and, for a frame, shifts text and corner
// along the leg. shortened picks the direction: with h = 3 and m = 1.5 the text moves forward by
// charAdvance + 1.5 and the corner by 0.75, but when shortened they move back by 3 and 5.25.
C_point CDIMENSION::placeBaselineText(const C_point &s0, double w, double angle, double drop,
                                      bool framed, double m, short &shortened,
                                      C_point &frameCorner) const
{
    C_point start;
    legPoint(start, s0, w, angle, &shortened, 0);
    C_point position = start.offsetNormal(-drop, angle);
    if (!framed)
        return position;
    const double h = record.height;
    frameCorner = position.offsetNormal(0.4 * h, angle);
    position = polar(position, shortened ? -2 * m : record.charAdvance + m, angle);
    frameCorner = polar(frameCorner, shortened ? -3.5 * m : m / 2, angle);
    return position;
}

CDIMENSION::C_placed_text CDIMENSION::layoutText(short withSecond)
{
    C_placed_text placed;
    short shortened = 0;
    placeText(placed.tp, placed.textPoint, placed.width, shortened, placed.frameCorner,
              withSecond);
    placed.markWidth = widthWithoutNewline(placed.tp);
    // Equal ends stand for no leader, and drawText and explodeText test for that. An unframed
    // baseline text keeps the text point as leaderEnd, so its leader runs there from the extension
    // end.
    placed.leaderStart = placed.leaderEnd = placed.textPoint;
    if (kind() == 64)
        return placed;
    const bool baseline = record.nc & 4;
    if (baseline)
        getExtensionEnd(placed.leaderStart,
                        (record.nc & 0x18) == 0 || (record.nc & 0x18) == 0x18 ? 2 : 1);
    if (!hasFrame())
        return placed;

    const double h = record.height;
    const double m = h / 2;
    const double phi = placed.tp.angle;
    const double w = placed.width;
    if (!baseline)
        placed.frameCorner = enterFrame(placed.tp);
    // An arc-length text gets half a height more: 7.5 instead of 6 at h = 3. cutLinesAtText
    // repeats these heights as 2.5 and 2 times the text height, so both places must change
    // together.
    const double bh = drawsArcLength() ? 3 * m + h : 2 * m + h;
    placed.boxHeight = bh;
    const C_point &corner = placed.frameCorner;
    if (baseline && record.frameKind == 1) {
        const double c = h / 3;
        const C_point b0 = polar(corner, c, phi);
        placed.leaderEnd =
            shortened
                ? polar(polar(b0, 2 * m + w - 2 * c, phi).offsetNormal(bh / 2, phi), bh / 2, phi)
                : polar(b0.offsetNormal(bh / 2, phi), -bh / 2, phi);
    } else if (baseline && record.frameKind == 2) {
        placed.leaderEnd =
            (shortened ? polar(corner, 2 * m + w, phi) : corner).offsetNormal(bh / 2, phi);
    }
    return placed;
}

bool CDIMENSION::getTextGap(C_box &box)
{
    if (kind() == 1 || kind() == 16)
        return false;
    const C_placed_text placed = layoutText(1);
    box = textBox(placed.tp);
    for (const C_text_params &tolerance : toleranceTexts(placed.tp))
        box.extend(textBox(tolerance));
    return true;
}

void CDIMENSION::drawText(C_display *display, T_drawmode mode, short boxOnly, C_box *box)
{
    // A box request draws nothing and leaves display unused, but box must then point to a C_box.
    // The result covers the value alone, without tolerances or frame.
    if (boxOnly) {
        C_text_params tp;
        C_point s0, frameCorner;
        double w = 0;
        short shortened = 0;
        placeText(tp, s0, w, shortened, frameCorner, 1);
        *box = textBox(tp);
        return;
    }
    C_placed_text placed = layoutText(1);
    C_text_params &tp = placed.tp;
    const double phi = tp.angle;
    const C_pen_record pen = textPenRecord();
    // The text pen decides on the text, the frame and the baseline leader, whereas the chain
    // leader asks for pen 1. A part is left out when drawsPen declines its pen.
    const bool textPass = drawsPen(textPen());
    if (kind() == 64) {
        if (textPass)
            display->text(tp, pen, mode);
        return;
    }

    const double h = record.height;
    if (hasFrame() && textPass)
        drawFrame(display, mode, pen, placed.frameCorner, phi, placed.width, placed.boxHeight);

    C_line_geometry leader;
    if (drawsPen(1)) {
        // The plot takes the side of the text alone.
        const C_dim_record &style = *settings().getDimStyle();
        if (chainLeader(tp, placed.width, isPenDrawing(),
                        isPenDrawing() ? style.dtd : style.height, leader)) {
            display->setColor(piecePen(1, false), mode);
            display->moveTo(leader.p1);
            display->lineTo(leader.p2);
            display->flush();
        }
    }

    if (!(placed.leaderStart == placed.leaderEnd) && textPass) {
        display->setColor(piecePen(1, false), mode);
        display->moveTo(placed.leaderStart);
        display->lineTo(placed.leaderEnd);
        display->flush();
    }

    // Two lines are drawn from 2h lower, 6 at h = 3. The position is put back afterwards because
    // the zero label, the marks and the tolerances are placed from the unlowered one.
    const C_point position = tp.position;
    if (textPass) {
        if (tp.lineCount == 2)
            tp.position = tp.position.offsetNormal(-2 * h, phi);
        display->text(tp, pen, mode);
        tp.position = position;
    }

    if ((record.nc & 5) == 4 && textPass)
        display->text(baselineZeroLabel(tp), pen, mode);
    drawTextMarks(display, mode, tp, placed.markWidth);
    drawTolerances(display, mode, tp, pen);
}

// The end chosen here is not simply the leader's: with nc = 4 the label goes to end 1 while
// layoutText starts the leader at end 2, and with nc = 0x0C the two swap.
C_text_params CDIMENSION::baselineZeroLabel(const C_text_params &tp) const
{
    C_point base;
    getExtensionEnd(base, (record.nc & 8) ? 2 : 1);
    return zeroLabel(tp, base, tp.angle, 0);
}

// Tells whether a chained text needs a leader, and writes leader only when it returns true. A pct
// of exactly 0.5 never gets one. With sideAlone the distance test is skipped and the text counts
// as moved, but it must still be outside or wider than the measured length.
bool CDIMENSION::chainLeader(const C_text_params &tp, double w, bool sideAlone, double across,
                             C_line_geometry &leader) const
{
    if (!(record.nc & 2) || record.pct == 0.5)
        return false;
    const double phi = tp.angle;
    const double h = record.height;
    const double m = hasFrame() ? h / 2 : 0.0;
    const C_dim_record &style = *settings().getDimStyle();
    const double hs = style.height;
    const double ds = style.dtd;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    CLINE line(l1, l2);
    // Without a frame m is 0 and q is the text's own position. At h = 3 a framed text has q raised
    // by 3 and movedQ by 9.
    C_point q = tp.position.offsetNormal(2 * m, phi);
    const C_point movedQ =
        hasFrame() ? tp.position.offsetNormal(6 * m, phi) : q.offsetNormal(2 * h + ds, phi);
    const bool outside = textOutside();
    const C_point u = tp.position.offsetNormal(across, phi);
    bool moved = true;
    if (sideAlone) {
        if (line.sideOf(u) < 0)
            q = movedQ;
    } else {
        C_point foot;
        line.lotPoint(foot, q);
        // The foot belongs to q, but the distance is taken from u. With hs = 3 and ds = 1 the text
        // counts as moved beyond 4 on the negative side and beyond 3 on the other; textOutside
        // overrides both limits.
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
        return false;
    leader = C_line_geometry(polar(q, w / 2, phi), polar(l1, m0 / 2, phi));
    return true;
}

// A text carries one mark at most: the symbol is looked for only when there is no stroke. Read
// line or arc only when its flag is set.
CDIMENSION::C_text_mark CDIMENSION::textMark(const C_text_params &tp, double width) const
{
    C_text_mark mark;
    mark.stroke = textStroke(tp, width, mark.line);
    mark.symbol = !mark.stroke && arcLengthSymbol(width, mark.arc);
    return mark;
}

bool CDIMENSION::textStroke(const C_text_params &tp, double width, C_line_geometry &out) const
{
    if (!(record.ps & 0x10) || !(width > 0) || kind() == 8)
        return false;
    const C_point b = polar(tp.position, record.height - 1, tp.angle + pi / 2);
    out = C_line_geometry(b, polar(b, width, tp.angle));
    return true;
}

bool CDIMENSION::arcLengthSymbol(double width, C_arc_geometry &out) const
{
    if (!drawsArcLength() || (record.ps & 0x40))
        return false;
    const double h = record.height;
    C_point t;
    getPointAtPct(t);
    const double theta = lineAngle(record.intersection, t);
    const double reach = 0.866 * width - record.dtd - h - 1.5;
    const double sideways = h * 0.35 * record.charAdvance;
    const bool framed = record.frameKind != 0;
    C_point centre;
    double start;
    // The two halves of the circle mirror each other so that the arc curves the same way in both.
    // start centres a span of 60 degrees: theta = pi/2 and theta = 3pi/2 both give 60 to 120
    // degrees. A frame moves the centre by half a height, as enterFrame does with the text.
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
    out = C_arc_geometry(centre, width - 0.7 * h * record.charAdvance, start, 1.0472);
    return true;
}

void CDIMENSION::drawTextMarks(C_display *display, T_drawmode mode, C_text_params tp,
                               double width)
{
    if (!drawsPen(textPen()))
        return;
    const C_text_mark mark = textMark(tp, width);
    if (mark.stroke) {
        display->setColor(textPenRecord(), mode);
        display->moveTo(mark.line.p1);
        display->lineTo(mark.line.p2);
        display->flush();
    } else if (mark.symbol) {
        display->arc(mark.arc, textPenRecord(), mode);
    }
}

// Returns finished texts instead of drawing them, so that screen, explosion and text gap share one
// placement. The value's width and height must be read before tp is shrunk to two thirds, since tp
// then serves as the template for both tolerances.
std::vector<C_text_params> CDIMENSION::toleranceTexts(C_text_params tp) const
{
    std::vector<C_text_params> texts;
    if ((record.toleranced & 7) == 0)
        return texts;
    const double w0 = widthWithoutNewline(tp);
    const double h0 = tp.height;
    const C_point after = polar(tp.position, w0 + toleranceGap * h0, tp.angle);
    // A text's base line stands its height times the line advance above its position: the
    // smaller tolerance texts are lifted by the difference onto the base line of the value.
    const C_point base = after.offsetNormal(h0 / 3 * tp.lineAdvance, tp.angle);
    tp.height = tp.height * 2 / 3;
    tp.charAdvance = tp.charAdvance * 2 / 3;
    tp.lineCount = 1;
    const auto add = [&](const C_string &tolerance, const C_point &position) {
        tp.text = tolerance + "\n";
        tp.longestLine = static_cast<int16_t>(tp.text.length());
        tp.position = position;
        texts.push_back(tp);
    };
    // The record's own strings decide whether a tolerance is shown, the composed ones supply its
    // wording. Just the exact value 1 counts as symmetric; a value of 3 gets the raised upper
    // text.
    const C_tolerance_texts composed = composeTolerances();
    // A symmetric tolerance stands half a height up, level with the middle of the value.
    if (record.upper.length() > 0)
        add(composed.upper, record.toleranced == 1 ? after.offsetNormal(h0 / 2, tp.angle)
                                                   : base.offsetNormal(h0, tp.angle));
    if (record.lower.length() > 0)
        add(composed.lower, base);
    return texts;
}

void CDIMENSION::drawTolerances(C_display *display, T_drawmode mode, C_text_params tp,
                                C_pen_record pen)
{
    // The three-point angle plots its tolerances with its text, the others with the lines.
    if (!drawsPen(kind() == 16 ? textPen() : 1))
        return;
    pen.pen = 1;
    chooseColor(pen);
    for (const C_text_params &tolerance : toleranceTexts(tp))
        display->text(tolerance, pen, mode);
}

// ---- frames ----

void CDIMENSION::drawFrame(C_display *display, T_drawmode mode, const C_pen_record &pen,
                           const C_point &corner, double d, double w, double boxHeight)
{
    const std::vector<C_frame_piece> pieces =
        frameOutline(record.frameKind, corner, d, record.height, w, boxHeight, false);
    for (const C_frame_piece &piece : pieces) {
        if (!piece.arc) {
            display->segment(C_line_geometry(piece.from, piece.to), pen, mode);
            continue;
        }
        display->arc(frameArc(piece.centre, piece.from, piece.to), pen, mode);
    }
    // A plot keeps the corners (and the centres of the rounded ends) for the records that need
    // them.
    if (!isPenDrawing())
        return;
    // Slots 0 to 3 run bottom left, top left, top right, bottom right. For kind 1 the centres go
    // to slots 4 and 5, whereas storeExportFrame puts them in 5 and 6, where writeFrame reads
    // them. Kinds 3 and 4 leave framePoints as it was.
    if (record.frameKind == 1)
        framePoints = {pieces[1].to,      pieces[0].from,   pieces[0].to, pieces[1].from,
                       pieces[2].centre, pieces[3].centre, C_point(),    C_point()};
    else if (record.frameKind == 2)
        framePoints = {pieces[0].from, pieces[1].from, pieces[2].from, pieces[3].from,
                       C_point(),      C_point(),      C_point(),      C_point()};
}

void CDIMENSION::explodeFrame(C_group &g, const C_point &corner, double angle, double w,
                              double boxHeight)
{
    const C_attributes block = textBlock();
    for (const C_frame_piece &piece :
         frameOutline(record.frameKind, corner, angle, record.height, w, boxHeight, false))
        addExploded(g,
                    piece.arc ? static_cast<C_attr_geometric *>(
                                    new CARC(piece.centre, piece.from, piece.to))
                              : new CLINE(piece.from, piece.to),
                    block);
}

// ---- the text as an island of a hatch ----

void CDIMENSION::cutLinesAtText(C_element_list &first, C_element_list &second, C_group &group,
                                uint8_t layer)
{
    // Collects a closed outline round the text: the frame in its closed form, or the four sides of
    // a bare text's box. Each piece goes into both lists as the same pointer. For a bare baseline
    // text placeText leaves corner unfilled, and it is then not read.
    C_text_params tp;
    C_point corner;
    double w = 0;
    double boxHeight = 2 * record.height;
    if (kind() == 1 || kind() == 16) {
        tp = angleTextParams();
        w = getTextWidth();
        placeAngleText(tp, w);
        corner = frameCornerAt(tp);
    } else {
        C_point s0;
        short shortened = 0;
        placeText(tp, s0, w, shortened, corner, 1);
        if (!(record.nc & 4))
            corner = frameCornerAt(tp);
        if (drawsArcLength())
            boxHeight = 2.5 * record.height;
    }

    std::vector<C_geometric *> outline;
    if (hasFrame()) {
        for (const C_frame_piece &piece : frameOutline(record.frameKind, corner, tp.angle,
                                                       record.height, w, boxHeight, true))
            outline.push_back(piece.arc ? static_cast<C_geometric *>(
                                              new CARC(piece.centre, piece.from, piece.to))
                                        : new CLINE(piece.from, piece.to));
    } else {
        const std::array<C_point, 4> c = C_text(tp).getBoxCorners();
        for (size_t i = 0; i < 4; ++i)
            outline.push_back(new CLINE(c[i], c[(i + 1) % 4]));
    }
    for (C_geometric *element : outline) {
        element->setLayer(layer);
        first.append(element);
        second.append(element);
        element->link(&group);
    }
}
