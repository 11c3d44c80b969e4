/*
 * Breaks a dimension down into lines, arcs, texts and arrow ends and writes them to a translator
 * stream. writePrimitives stores the layer name, then hands a C_primitive_writer to the routine
 * for the dimension's kind; that writer decides whether a piece becomes a block or a numbered
 * element record. Kinds 16 and 64 replace it with an element writer whatever form was asked for.
 * writePrimitiveGroup wraps the element form in a group record, and writeFrameRecords adds the
 * frame around the text, relying on the layer name already being set.
 */
#include "dimension/dimension.h"

#include "database/translator_file.h"
#include "dimension/dimension_primitives.h"
#include "elements/line.h"
#include "elements/record_values.h"
#include "foundation/format_ring.h"
#include "foundation/numeric.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

void writeLine(C_outstream &out, const char *line)
{
    out.writeLine(line, 0);
}

void writePoint(C_outstream &out, const C_point &p)
{
    writeValueLine(out, p.x);
    writeValueLine(out, p.y);
}

// "#0" and the line attributes of line type 0 and pen 1, the end of a line or arc record.
void writeSolidPenOneEnd(C_outstream &out)
{
    writeLine(out, "#0");
    writeLine(out, "#0");
    writeLine(out, ringSprintf("#%.2f", settings().getPenWidth(1)));
}

// An arc element of pen 1 that always names its sense "+": a full circle for a span of a whole
// turn or more, else the arc from its start point to its end point.
void writeTurningArcElement(C_outstream &out, int layer, const C_arc_geometry &arc)
{
    writeTranslatorRecordHead(out, typeArc, layer, 1);
    writePoint(out, arc.cp);
    writeValueLine(out, arc.rad);
    writeLine(out, "#+");
    // The start and end points of a whole turn would coincide, so the full circle is marked by its
    // own word and carries no end points.
    if (arc.span >= 2 * pi) {
        writeLine(out, "#cir");
    } else {
        writeLine(out, "#arc");
        writePoint(out, CDIMENSION::polar(arc.cp, arc.rad, arc.start));
        writePoint(out, CDIMENSION::polar(arc.cp, arc.rad, arc.start + arc.span));
    }
    writeSolidPenOneEnd(out);
}

} // namespace

// ---- the entry ----

void CDIMENSION::writePrimitives(C_outstream &out, short form)
{
    const C_attributes attributes = getAttributes();
    // A shared global that the block heads and the frame records read. It is set before the
    // drawable test, so it belongs to this dimension even when no primitive follows.
    exportLayerName = translatorLayerName(attributes.layer);
    if (!isDrawable())
        return;
    C_primitive_writer w(out, form, attributes);
    switch (kind()) {
    case 1:
        writeAngle(w);
        break;
    case 8:
        writeKind8(w);
        break;
    case 16:
        writeKind16(w);
        break;
    case 64:
        writeCoordinate(w);
        break;
    default:
        writeLinear(w);
    }
}

// Returns a callback for the routines that work out where the arrow ends go. writeArrow and
// writeArrowElements read the arrow type from the record, so the callback puts the requested type
// there and restores the own one afterwards. With asGiven the angle is used unchanged, without the
// outward turn that writeArrow may add. The writer is captured by reference and must outlive the
// callback.
CDIMENSION::C_arrow_end CDIMENSION::arrowEndsIn(C_primitive_writer &w, bool asGiven)
{
    return [this, &w, asGiven](uint8_t arrow, C_point tip, double angle) {
        const uint8_t own = record.arrowType;
        record.arrowType = arrow;
        if (asGiven)
            writeArrowElements(w, tip, angle);
        else
            writeArrow(w, tip, angle);
        record.arrowType = own;
    };
}

// ---- the linear family ----

void CDIMENSION::writeLinear(C_primitive_writer &w)
{
    // A baseline member has its line written without room for the text and gets its arrow at one
    // end, with a point end at the other. Kind 2 stays with the ordinary arrows even when nc bit 4
    // is set.
    const bool baseline = kind() != 2 && (record.nc & 4);
    writeDimensionLine(w, baseline ? 0.0 : getTextWidth() / 2);
    if (baseline)
        writeBaselineArrows(w);
    else
        linearArrows(arrowEndsIn(w), true);
}

void CDIMENSION::writeBaselineArrows(C_primitive_writer &w)
{
    const C_arrow_end put = arrowEndsIn(w);
    const uint8_t arrow = record.arrowType;
    C_point l1, l2;
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double d1 = getDirection(1);
    // A member that follows a reference is steered by sh bit 2, the first of a group by nc bit 8.
    // For nc 0x0C the datum is end 2, so the arrow goes to L1 and the point end to L2.
    const bool arrowAtFirst = (record.nc & 1) ? (record.sh & 2) : (record.nc & 8);
    if (arrowAtFirst) {
        // Arrow bit 0x10 suppresses the end at L1 and bit 0x80 the end at L2, whichever of the two
        // carries the arrow.
        if (!(arrow & 0x10))
            put(arrow, l1, d1);
        if (!(arrow & 0x80))
            put(pointEndOf(arrow), l2, getDirection(2));
    } else {
        if (!(arrow & 0x80))
            put(arrow, l2, d1 + pi);
        if (!(arrow & 0x10))
            put(pointEndOf(arrow), l1, d1);
    }
}

void CDIMENSION::writeChainArrows(C_primitive_writer &w)
{
    chainArrows(arrowEndsIn(w), true);
}

// ---- dimension lines and extension lines ----

void CDIMENSION::writeDimensionLine(C_primitive_writer &w, double size)
{
    if (takesArcLengthLine())
        writeArcLengthLine(w, size);
    else
        writeStraightDimensionLine(w, size);
}

// Entry 0 of the lines is the dimension line itself and the entries after it are tails. The
// records come out as first extension line, tails, second extension line, text, dimension line;
// kind 2 has just the text and the line.
void CDIMENSION::writeStraightDimensionLine(C_primitive_writer &w, double size)
{
    const int nc = record.nc;
    if (nc & 4)
        size = 0;
    const std::vector<C_line_geometry> lines = straightLineAndTails(size);
    if (kind() != 2) {
        // A chained or baseline member keeps the extension lines its sh bits turn off.
        if (!(record.sh & 1) || (nc & 6))
            writeExtensionLine(w, 1, size);
        for (std::size_t i = 1; i < lines.size(); ++i)
            w.line(lines[i].p1, lines[i].p2);
        if (!(record.sh & 2) || (nc & 6))
            writeExtensionLine(w, 2, size);
    }
    writeText(w);
    w.line(lines[0].p1, lines[0].p2);
}

// Works out the dimension line and, for tight chains, its tails. Each branch returns at least one
// line, with the dimension line first, because writeStraightDimensionLine reads entry 0 unchecked.
// The size is half the text width, or 0 for a baseline member.
std::vector<C_line_geometry> CDIMENSION::straightLineAndTails(double size) const
{
    C_point t, l1, l2;
    getPointAtPct(t);
    getLinePoint(l1, 1);
    getLinePoint(l2, 2);
    const double pct = record.pct;
    const int nc = record.nc;
    if (kind() == 2) {
        const double a = lineAngle(record.p1, record.p2);
        const C_point beyondText = polar(t, size, a);
        // With radiusForm bit 1 the line starts at p1 and runs through to p2; otherwise it starts
        // at p2 and runs to the near side of the text. A text beyond p2 (pct above 1) stretches
        // both forms to the far side of the text.
        if (record.radiusForm & 1)
            return {{record.p1, pct > 1 ? beyondText : record.p2}};
        return {{record.p2, pct > 1 ? beyondText : polar(t, -size, a)}};
    }
    const double d1 = getDirection(1);
    const C_line_geometry tailBeforeL1(polar(l1, -10, d1), l1);
    const C_line_geometry tailAfterL2(l2, polar(l2, 10, d1));
    if (nc & 2) {
        // The tails depend on the room alone, not on where the text stands.
        std::vector<C_line_geometry> lines = {{l1, l2}};
        // Bit 0x20 adds a tail on the side bit 0x10 names, and a member that follows no reference
        // adds the opposite one. So nc 0x22 gets both tails, 0x23 just the one after L2, and 0x33
        // just the one before L1.
        if (isTightChain()) {
            if (nc & 0x20)
                lines.push_back((nc & 0x10) ? tailBeforeL1 : tailAfterL2);
            if (!(nc & 1))
                lines.push_back((nc & 0x10) ? tailAfterL2 : tailBeforeL1);
        }
        return lines;
    }
    if (nc & 4) {
        // A baseline member, also one that follows the base, writes its line; with nc bit 0x20
        // the foot from the intersection takes the place of the nearer end, L2 on a tie.
        C_line_geometry line(l1, l2);
        // With L1 at 0 and L2 at 20, a foot at 5 gives a line from 5 to 20, a foot at 10 a line
        // from 0 to 10, and a foot at -5 lengthens the line to run from -5 to 20. Bit 0x20 is the
        // one adjustIntersection sets once it has stored an intersection.
        if (nc & 0x20) {
            C_point foot;
            CLINE(l1, l2).lotPoint(foot, record.intersection);
            (l1.squaredDistance(foot) < l2.squaredDistance(foot) ? line.p1 : line.p2) = foot;
        }
        return {line};
    }
    // A text outside is underlined by the same stroke, which also reaches 10 past the opposite
    // end. With L1 at 0, L2 at 20, direction 0 and size 4, a text point at -10 gives a line from
    // -14 to 30, and one at 30 gives a line from -10 to 34. At pct 0 or 1 exactly the text still
    // counts as inside.
    if (pct < 0)
        return {{polar(t, -size, d1), tailAfterL2.p2}};
    if (pct > 1)
        return {{tailBeforeL1.p1, polar(t, size, d1)}};
    return {{l1, l2}};
}

void CDIMENSION::writeArcLengthLine(C_primitive_writer &w, double size)
{
    w.arc(arcLengthArc(size));
    // Here the sh bits alone decide; the nc bits that force extension lines on a straight member
    // have no say.
    if (!(record.sh & 1))
        writeExtensionLine(w, 1, size);
    if (!(record.sh & 2))
        writeExtensionLine(w, 2, size);
    writeText(w);
}

void CDIMENSION::writeExtensionLine(C_primitive_writer &w, int side, double size)
{
    if (side != 1 && side != 2)
        return;
    const C_line_geometry line = extensionLine(static_cast<short>(side), size, true);
    w.line(line.p1, line.p2);
}

// ---- kind 8 ----

void CDIMENSION::writeKind8(C_primitive_writer &w)
{
    kind8Arrows(arrowEndsIn(w));
    writeKind8Lines(w, getTextWidth() / 2);
    writeText(w);
}

void CDIMENSION::writeKind8Lines(C_primitive_writer &w, double size)
{
    for (const C_line_geometry &line : kind8Strokes(size, true))
        w.line(line.p1, line.p2);
}

// ---- kind 16 and kind 64: element records only ----

void CDIMENSION::writeKind16(C_primitive_writer &w)
{
    // A form 0 writer on the same stream, so this kind yields numbered element records even if
    // blocks were requested.
    C_primitive_writer elements(w.stream(), 0, getAttributes());
    C_text_params tp = dimensionTextParams();
    composeExportText(tp.text);
    // The lines are counted after the text is composed, and the text is placed before anything is
    // written, since both the text record and the tolerance elements use the finished tp.
    tp.countLines();
    const double width = getTextWidth();
    placeKind16Text(tp, width, true);

    writeKind16Lines(elements, width);
    elements.text(tp, 0.0, textPen());
    writeToleranceElements(elements, tp);
    kind16Arrows(arrowEndsIn(elements, true));
}

void CDIMENSION::writeKind16Lines(C_primitive_writer &w, double textWidth)
{
    for (const C_line_geometry &leg : kind16Legs())
        w.line(leg.p1, leg.p2);
    // This arc goes straight to the stream and is therefore missing from the writer's own list of
    // record numbers.
    writeTurningArcElement(w.stream(), getAttributes().layer, kind16Arc(textWidth));
}

void CDIMENSION::writeCoordinate(C_primitive_writer &w)
{
    C_primitive_writer elements(w.stream(), 0, getAttributes());
    C_text_params tp = dimensionTextParams();
    // The coordinates as they are now, not as the record last stored them.
    composeDisplayText(tp.text, 0);
    tp.countLines();
    tp.angle = 0.0;
    getTextPoint(tp.position);
    elements.text(tp, 0.0, textPen());
    for (const C_line_geometry &line : coordinateCross())
        elements.line(line.p1, line.p2);
    C_outstream &out = w.stream();
    // Written by hand in the layout of writeTurningArcElement's full circle: centre p1, radius
    // 2.0, sense, and the word for a circle.
    writeTranslatorRecordHead(out, typeArc, getAttributes().layer, 1);
    writePoint(out, record.p1);
    writeLine(out, "#2.0");
    writeLine(out, "#+");
    writeLine(out, "#cir");
    writeSolidPenOneEnd(out);
}

// ---- the records around the primitives ----

void CDIMENSION::writePrimitiveGroup(C_outstream &out)
{
    writeLine(out, "");
    // The group takes its number before its pieces but is written after them, when its members are
    // known. If it gets 12 and the pieces take 13 to 15, the counter stands at 16 and the members
    // are 13, 14 and 15. Going by the counter also catches records that bypass the writer's list.
    // Form 0 is needed here, as blocks take no numbers.
    const int group = takeTranslatorRecordNumber();
    writePrimitives(out, 0);
    std::vector<int> members;
    for (int number = group + 1; number < translatorState().recordCounter; ++number)
        members.push_back(number);
    writeTranslatorGroupLines(out, group, getAttributes().layer, members);
    writeLine(out, "");
}

namespace {

// The head of a frame record: it follows the record before it without an empty line.
void writeFrameHead(C_outstream &out, const char *kindWord, int layer)
{
    writeLine(out, ringSprintf("@%s %d", kindWord, takeTranslatorRecordNumber()));
    writeLine(out, ringSprintf("#%s", exportLayerName.c_str()));
    writeLine(out, ringSprintf("#%d", layer));
    writeLine(out, "#visible");
    writeTranslatorColourLine(out, 1);
}

void writeFrameLine(C_outstream &out, int layer, const C_point &a, const C_point &b)
{
    writeFrameHead(out, "line", layer);
    writePoint(out, a);
    writePoint(out, b);
    writeSolidPenOneEnd(out);
}

void writeFrameArc(C_outstream &out, int layer, const C_point &centre, double radius,
                   const C_point &start, const C_point &end)
{
    writeFrameHead(out, "circle", layer);
    writePoint(out, centre);
    writeValueLine(out, radius);
    writeLine(out, "#+");
    writeLine(out, "#arc");
    writePoint(out, start);
    writePoint(out, end);
    writeSolidPenOneEnd(out);
}

} // namespace

// Frame kind 1 is two straight sides, p0-p3 and p1-p2, closed by an arc at each end; kind 2 is
// four lines through p0 to p4, which close only if p4 repeats p0. Other kinds write nothing. The
// points are read from framePoints as they stand, so they must have been computed for this
// dimension beforehand.
void CDIMENSION::writeFrameRecords(C_outstream &out)
{
    const int layer = getAttributes().layer;
    const std::array<C_point, 8> &p = framePoints;
    if (record.frameKind == 1) {
        writeFrameLine(out, layer, p[0], p[3]);
        writeFrameLine(out, layer, p[1], p[2]);
        const double radius = p[0].distance(p[1]) / 2;
        // The order of the end points matters: with the sense "+" the arc runs from the first to
        // the second, and swapping them would pick the other part of the circle.
        writeFrameArc(out, layer, p[5], radius, p[1], p[0]);
        writeFrameArc(out, layer, p[6], radius, p[3], p[2]);
    } else if (record.frameKind == 2) {
        for (int i = 0; i < 4; ++i)
            writeFrameLine(out, layer, p[i], p[i + 1]);
    }
}
