/*
 * Turns single pieces of a dimension into translator output in one of two forms. Form 1 writes a
 * keyword block per piece, closed by an end mark; any other value writes ordinary numbered element
 * records. In both cases a temporary element carries the dimension's attributes with a pen of its
 * own and supplies the stored line attributes. The arrow methods of CDIMENSION at the end sit on
 * top of the writer and reduce an arrow end to triangles, a tick or a circle.
 */
#include "dimension/dimension_primitives.h"

#include "annotation/text.h"
#include "database/translator_file.h"
#include "database/type_codes.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/record_values.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"

#include <cstring>
#include <numbers>

// Set by CDIMENSION::writePrimitives and read by openBlock and the frame records; until the next
// dimension sets it, it keeps the name of the last one.
C_string exportLayerName;

namespace {

// What a line of the translator file holds of a text: the part before its first line break.
std::string firstLine(const C_string &text)
{
    const char *s = text.c_str();
    return std::string(s, std::strcspn(s, "\r\n"));
}

} // namespace

C_primitive_writer::C_primitive_writer(C_outstream &out, short form,
                                       const C_attributes &dimension)
    : out(out), form(form), dimension(dimension)
{
}

bool C_primitive_writer::blocks() const
{
    return form == 1;
}

C_outstream &C_primitive_writer::stream()
{
    return out;
}

// Layer, colour and scale stay those of the dimension; the pen is replaced and the line type
// forced to 0, so a piece does not inherit the dimension's own line type.
C_attributes C_primitive_writer::pieceAttributes(int pen) const
{
    C_attributes attributes = dimension;
    attributes.pen = static_cast<uint8_t>(pen);
    attributes.lineType = 0;
    return attributes;
}

// Writes the head shared by the blocks. The caller adds the geometry lines its keyword calls for
// and then has to call closeBlock, which writes the end mark.
void C_primitive_writer::openBlock(const char *keyword, int pen)
{
    out.writeLine(keyword, 0);
    textLine(exportLayerName.c_str());
    out.writeLine(ringSprintf("#%d", dimension.layer), 0);
    out.writeLine("#visible", 0);
    writeTranslatorColourLine(out, pen);
}

void C_primitive_writer::closeBlock(C_attr_geometric &piece)
{
    // The piece must already have its attributes, because they are what gets written here.
    piece.storeLineAttributes(out);
    out.writeLine("#EOE", 0);
}

void C_primitive_writer::point(const C_point &p)
{
    writeValueLine(out, p.x);
    writeValueLine(out, p.y);
}

void C_primitive_writer::textLine(const std::string &text)
{
    out.writeLine(("#" + text).c_str(), 0);
}

void C_primitive_writer::noteRecord()
{
    // Has to run before the record is stored: at this moment the counter still holds the number
    // that record is about to take.
    numbers.push_back(translatorState().recordCounter);
}

// The temporary lines and arcs are built, then given the piece's attributes: the layer of a new
// element would be the current one, and every piece belongs to the dimension's layer.
void C_primitive_writer::line(const C_point &a, const C_point &b, int pen)
{
    CLINE piece(a, b);
    piece.setAttributes(pieceAttributes(pen));
    if (!blocks()) {
        noteRecord();
        piece.storeTranslatorRecord(out);
        return;
    }
    openBlock("#d_line 0", pen);
    point(a);
    point(b);
    closeBlock(piece);
}

void C_primitive_writer::arc(const C_arc_geometry &arc, int pen)
{
    CARC piece(arc);
    piece.setAttributes(pieceAttributes(pen));
    if (!blocks()) {
        noteRecord();
        piece.store(out);
        return;
    }
    // The block names the centre and both end points; the radius follows from them and is not
    // written.
    openBlock("#d_arc_3p 0", pen);
    point(arc.cp);
    point(piece.startPoint());
    point(piece.endPoint());
    closeBlock(piece);
}

// Has no block form and writes an element record whatever the writer's form. The arrow code
// reaches it through element writers.
void C_primitive_writer::circle(const C_point &centre, double radius, int pen)
{
    CARC piece(centre, radius);
    piece.setAttributes(pieceAttributes(pen));
    noteRecord();
    piece.store(out);
}

// The width value goes into the block form alone, the font line into the element form alone.
void C_primitive_writer::text(const C_text_params &params, double widthValue, int pen,
                              const char *fontLine)
{
    const std::string written = firstLine(params.text);
    C_text piece(pieceAttributes(pen), params);
    if (!blocks()) {
        noteRecord();
        piece.storeHeader(out, typeText);
        point(params.position);
        piece.storeTranslatorLayout(out, fontLine);
        out.writeLine("#str", 0);
        // The length is that of the cut text and must match the line after it: "ab", a line break
        // and "cd" give "#2" and then "#ab".
        out.writeLine(ringSprintf("#%zu", written.size()), 0);
        textLine(written);
        return;
    }
    openBlock("#d_string_angle 0", pen);
    textLine(written);
    for (double value : {params.angle, static_cast<double>(params.height), widthValue})
        writeValueLine(out, value);
    point(params.position);
    closeBlock(piece);
}

// One block, or three separate lines in element form, which use up three record numbers.
void C_primitive_writer::triangle(const C_point &tip, const C_point &a, const C_point &b)
{
    if (!blocks()) {
        line(tip, a);
        line(tip, b);
        line(a, b);
        return;
    }
    // This line is not written as a piece; it exists to provide the line attributes that
    // closeBlock stores.
    CLINE back(a, b);
    back.setAttributes(pieceAttributes(1));
    openBlock("#d_nonfill_triangle 0", 1);
    point(tip);
    point(a);
    point(b);
    closeBlock(back);
}

// ---- arrow ends ----

// The exports draw every arrow end in the same size, whatever the text height.
void CDIMENSION::writeArrow(C_primitive_writer &w, C_point tip, double angle)
{
    // The turn is made here, before either form is chosen, so writeArrowElements must not repeat
    // it.
    if (turnsArrowOutward())
        angle += std::numbers::pi;
    if (!w.blocks()) {
        writeArrowElements(w, tip, angle);
        return;
    }
    if ((record.arrowType & 3) == 3)
        return;
    // A block holds one triangle, so the first outline stands for the whole arrow end; front()
    // requires that there is at least one.
    const C_arrow_outline head = arrowheadOutlines(record.arrowType, tip, angle, 1).front();
    w.triangle(head.tip, head.a, head.b);
}

// Takes the angle as final. When both low bits of the arrow type are set nothing is written, and
// this test comes before the shape bits: type 0x05 gives a tick, type 0x07 gives nothing.
void CDIMENSION::writeArrowElements(C_primitive_writer &w, C_point tip, double angle)
{
    if ((record.arrowType & 3) == 3)
        return;
    switch (record.arrowType & 0x0C) {
    case 4: {
        const C_line_geometry tick = tickStroke(tip, angle, 1);
        w.line(tick.p1, tick.p2);
        return;
    }
    case 8:
        w.circle(tip, 0.75);
        return;
    // Shape bits 0 and 0x0C both end up here, and an arrow type with several outlines writes a
    // triangle for each.
    default:
        for (const C_arrow_outline &outline : arrowheadOutlines(record.arrowType, tip, angle, 1))
            w.triangle(outline.tip, outline.a, outline.b);
        return;
    }
}
