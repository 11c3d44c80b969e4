/*
 * Writes a dimension's text, frame, marks and tolerances to a primitive writer, and the whole of
 * an angle dimension with its legs, arc and arrows. writeText composes and places the value,
 * writes the frame and leader, then the text and what hangs on it. Frame shapes and marks come
 * from the helpers the screen uses, while baseline drop, frame corner and tolerance positions are
 * worked out separately. framePoints is shared state: storeExportFrame must fill it before
 * writeFrame reads it.
 */
#include "dimension/dimension.h"
#include "dimension/dimension_frame.h"
#include "dimension/dimension_primitives.h"

#include "database/translator_file.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;

// The characters of the text before its first line break: what a text record writes of it.
int16_t firstLineLength(const C_string &text)
{
    const std::size_t n = std::strcspn(text.c_str(), "\r\n");
    return static_cast<int16_t>(std::min<std::size_t>(n, INT16_MAX));
}

// The text as one line of its characters up to the first line break.
void setOneLine(C_text_params &tp, const C_string &text)
{
    // The line break stays in the text but is not counted, so "12\n" has a longestLine of 2 and
    // blockWidth needs no correction for the newline, unlike on the screen.
    tp.text = text;
    tp.longestLine = firstLineLength(text);
    tp.lineCount = 1;
}

// A text block of the primitive form drops a leading control mark or symmetric-tolerance mark.
C_string withoutLeadingMark(const C_string &text)
{
    // An empty text has its terminator as first character and comes back unchanged. At most one
    // mark is dropped.
    const char first = text.c_str()[0];
    if (first == 0x18 || first == '~')
        return C_string(text.c_str() + 1);
    return text;
}

} // namespace

// ---- the text of the linear family and of kind 8 ----

void CDIMENSION::writeText(C_primitive_writer &w)
{
    C_text_params tp = dimensionTextParams();
    C_string text = record.text;
    if (kind() != 8)
        composeExportText(text);
    setOneLine(tp, text);

    C_point anchor;
    tp.angle = textAngleAndPoint(anchor, true);
    const double t = tp.angle;
    const double width = getTextWidth();
    const double h = record.height;
    const bool framed = record.frameKind == 1 || record.frameKind == 2;
    // Frame kinds 3 and 4 are not written here and get no margin, yet placeBaselineText is still
    // told of a frame: the text then moves by charAdvance alone, or not at all when shortened.
    const double m = framed ? h / 2 : 0.0;
    // Bit 2 of nc rules the baseline placement out here, while layoutText looks at bit 4 alone: nc
    // = 6 is centred on its anchor in the export.
    const bool baseline = (record.nc & 6) == 4;

    short shortened = 0;
    C_point corner;
    if (baseline)
        tp.position = placeBaselineText(anchor, width, t, 0.6 * h, record.frameKind != 0, m,
                                        shortened, corner);
    else
        tp.position = polar(anchor, -width / 2, t);

    C_point connection = anchor;
    if (framed) {
        if (!baseline)
            corner = raiseFramedText(tp);
        const double bh = drawsArcLength() ? 3 * m + h : 2 * m + h;
        const C_point meets = storeExportFrame(corner, t, width, bh, shortened);
        writeFrame(w);
        if (baseline)
            connection = meets;
    }
    if (baseline) {
        C_point end;
        getExtensionEnd(end, (record.nc & 0x18) == 0 || (record.nc & 0x18) == 0x18 ? 2 : 1);
        if (!(end == connection))
            w.line(end, connection);
    }

    if (w.blocks()) {
        // The mark is dropped from a copy, so the widths for the marks and tolerances below are
        // still measured on the full text.
        C_text_params shown = tp;
        shown.text = withoutLeadingMark(tp.text);
        w.text(shown, width / 2, 1);
    } else {
        const std::string fontLine = std::string("#0 ") + translatorFontName(tp.font);
        w.text(tp, width / 2, 1, fontLine.c_str());
    }

    const double markWidth = static_cast<double>(tp.blockWidth());
    if ((record.nc & 5) == 4)
        writeZeroLabel(w, tp, markWidth);
    writeTextMarks(w, tp, markWidth);
    writeTolerances(w, tp);
}

// The "0" at the extension end where a baseline group starts, lowered below its leg.
void CDIMENSION::writeZeroLabel(C_primitive_writer &w, C_text_params tp, double widthValue)
{
    // The text is replaced before legPoint is called, because the leg is measured with the width
    // of the "0" and not of the value.
    setOneLine(tp, "0");
    C_point base, start;
    getExtensionEnd(base, (record.nc & 8) ? 2 : 1);
    short shortened = 0;
    legPoint(start, base, static_cast<double>(tp.blockWidth()), tp.angle, &shortened, 0);
    tp.position = start.offsetNormal(-0.6 * record.height, tp.angle);
    w.text(tp, widthValue, 1);
}

// Unlike enterFrame, this corner is not lifted by the text height. It is taken before the text is
// raised by half a height.
C_point CDIMENSION::raiseFramedText(C_text_params &tp) const
{
    const double m = record.height / 2.0;
    const C_point corner = polar(tp.position, -(record.charAdvance + m), tp.angle);
    tp.position = tp.position.offsetNormal(m, tp.angle);
    return corner;
}

// Stores the frame and returns the point where a baseline leg meets it, on the right when
// shortened, otherwise on the left. Call it for kinds 1 and 2 only, as four pieces are indexed.
// Kind 1 keeps that point in slot 4 and the centres in 5 and 6; kind 2 repeats its first corner in
// slot 4, which closes the loop in writeFrame.
C_point CDIMENSION::storeExportFrame(const C_point &corner, double angle, double width,
                                     double boxHeight, short shortened)
{
    const std::vector<C_frame_piece> pieces =
        frameOutline(record.frameKind, corner, angle, record.height, width, boxHeight, false);
    if (record.frameKind == 1) {
        const C_point left = pieces[2].centre, right = pieces[3].centre;
        const C_point apex = shortened ? polar(right, boxHeight / 2, angle)
                                       : polar(left, -boxHeight / 2, angle);
        const C_point points[] = {pieces[1].to, pieces[0].from, pieces[0].to, pieces[1].from,
                                  apex,         left,           right};
        std::copy(std::begin(points), std::end(points), framePoints.begin());
        return apex;
    }
    const C_point middle =
        (shortened ? pieces[3].from : pieces[0].from).offsetNormal(boxHeight / 2, angle);
    const C_point points[] = {pieces[0].from, pieces[1].from, pieces[2].from, pieces[3].from,
                              pieces[0].from, middle};
    std::copy(std::begin(points), std::end(points), framePoints.begin());
    return middle;
}

void CDIMENSION::writeFrame(C_primitive_writer &w)
{
    const std::array<C_point, 8> &p = framePoints;
    if (record.frameKind == 1) {
        w.line(p[0], p[3]);
        w.line(p[1], p[2]);
        w.arc(frameArc(p[5], p[1], p[0]));
        w.arc(frameArc(p[6], p[3], p[2]));
        return;
    }
    for (std::size_t i = 0; i < 4; ++i)
        w.line(p[i], p[i + 1]);
}

// ---- marks and tolerances ----

void CDIMENSION::writeTextMarks(C_primitive_writer &w, C_text_params tp, double width)
{
    C_line_geometry stroke;
    C_arc_geometry symbol;
    if (textStroke(tp, width, stroke))
        w.line(stroke.p1, stroke.p2, textPen());
    else if (arcLengthSymbol(width, symbol))
        w.arc(symbol, textPen());
}

void CDIMENSION::writeTolerances(C_primitive_writer &w, C_text_params tp)
{
    writeToleranceTexts(w, tp, "%%p");
}

void CDIMENSION::writeToleranceElements(C_primitive_writer &w, C_text_params tp)
{
    writeToleranceTexts(w, tp, "\x1f");
}

// The tolerances at two thirds of the text height right after the main text tp; the upper one
// raised by the text height unless the tolerance is symmetric, its leading '~' written as the
// given mark.
void CDIMENSION::writeToleranceTexts(C_primitive_writer &w, C_text_params tp,
                                     const char *symmetricMark)
{
    if ((record.toleranced & 7) == 0)
        return;
    // Width and height are read before tp is shrunk. At h0 = 3 the tolerances are 2 high and start
    // right at the end of the value, with no gap; an upper one that is not symmetric is raised by
    // 3.
    const double mainWidth = static_cast<double>(tp.blockWidth());
    const double h0 = tp.height;
    const C_point base = polar(tp.position, mainWidth, tp.angle);
    tp.height = tp.height * 2 / 3;
    tp.charAdvance = tp.charAdvance * 2 / 3;
    const auto writeTolerance = [&](const C_string &tolerance, const C_point &position) {
        setOneLine(tp, tolerance + "\n");
        tp.position = position;
        w.text(tp, mainWidth, 1);
    };
    const C_tolerance_texts composed = composeTolerances();
    if (record.upper.length() > 0) {
        C_string upper = composed.upper;
        if (upper.startsWith("~"))
            upper = C_string(symmetricMark) + (composed.upper.c_str() + 1);
        writeTolerance(upper, record.toleranced == 1 ? base : base.offsetNormal(h0, tp.angle));
    }
    if (record.lower.length() > 0)
        writeTolerance(composed.lower, base);
}

// ---- kind 1: angle ----

void CDIMENSION::writeAngle(C_primitive_writer &w)
{
    const double m = measure(0);
    const double l = angleStart();
    writeAngleLeg(w, 1, l);
    writeAngleLeg(w, 2, l + m);

    C_text_params tp = dimensionTextParams();
    C_string text;
    composeExportText(text);
    setOneLine(tp, text);
    const double width = getTextWidth();
    placeAngleText(tp, width, true);
    // raiseFramedText also moves tp, so this must come before the text is written. The corners are
    // only stored here, and the returned meeting point is not needed.
    if (record.frameKind == 1 || record.frameKind == 2)
        storeExportFrame(raiseFramedText(tp), tp.angle, width, 2.0 * record.height, 0);
    w.text(tp, width, textPen());
    writeTextMarks(w, tp, width);
    writeTolerances(w, tp);
    writeAngleLine(w, width / 2);

    const C_point &vertex = record.intersection;
    // The arrows sit on the arc and point along it towards each other: with l = 0 and m = pi/2
    // their directions are pi/2 and 0. Bits 0x10 and 0x80 suppress the first and the second.
    if (!(record.arrowType & 0x10))
        writeArrow(w, polar(vertex, record.lld, l), l + pi / 2);
    if (!(record.arrowType & 0x80))
        writeArrow(w, polar(vertex, record.lld, l + m), l + m - pi / 2);
}

// A line leg from the vertex to the arc; an arc or a point leg from the measured point to the
// circle through the text (a point inside the arc) or to 1.5 inside the arc (a point beyond it).
void CDIMENSION::writeAngleLeg(C_primitive_writer &w, short side, double direction)
{
    C_geometric *element = getElement(side);
    if (!element)
        return;
    const C_point &vertex = record.intersection;
    C_point p, linePoint;
    getPoint(p, side);
    getLinePoint(linePoint, side);
    if (element->type() == typeLine || (record.nc & 0x40)) {
        w.line(vertex, linePoint);
        return;
    }
    // With lld = 20 and dtd = 2, a point at 15 gets a leg of 7 that ends at 22, and a point at 30
    // a leg of -11.5 that ends at 18.5. A point exactly on the arc gets none, as both tests are
    // strict.
    const double lld = record.lld;
    const double reach = p.distance(vertex);
    if (reach * reach < lld * lld)
        w.line(p, polar(p, std::fabs(lld + record.dtd) - reach, direction));
    else if (!(p == vertex) && reach * reach > lld * lld)
        w.line(p, polar(p, lld - reach - 1.5, direction));
}

void CDIMENSION::writeAngleLine(C_primitive_writer &w, double size)
{
    if (record.lld == 0)
        return;
    const C_arc_geometry whole = angleArc(size);
    const double l = angleStart();
    const double m = measure(0);
    // Every piece runs in the sense of the whole arc.
    const auto piece = [&](double from, double to) {
        // A difference against the sense of the whole arc is taken the other way round: from 0.5
        // to 1.0 on an arc with negative span gives 0.5 - 2pi, about -5.78.
        double span = to - from;
        if (whole.span < 0 && span > 0)
            span -= 2 * pi;
        else if (whole.span > 0 && span < 0)
            span += 2 * pi;
        w.arc(C_arc_geometry(whole.cp, whole.rad, from, span));
    };
    piece(l, l + m);
    if (!textOutside())
        return;
    piece(whole.start, l);
    piece(l + m, whole.start + whole.span);
}
