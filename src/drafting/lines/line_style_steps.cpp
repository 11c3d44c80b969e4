/*
 * Cuts a picked line, arc or fillet into the strokes that its line type draws and puts those
 * strokes in its place. The step takes the element from the collected input, gathers the strokes
 * as new elements in a list, and replaces the element only when the list is not empty and can be
 * kept as a whole. Until then the element is not touched, so each early return leaves it as it
 * was.
 */
#include "drafting/lines/line_style_steps.h"

#include "inputs/element_deletion.h"
#include "controller/asm_data.h"
#include "database/type_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/line_types.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"

namespace {

constexpr int lastPlainLineType = 2;

// Makes a new element on the heap for one stroke; it belongs to the piece list until the list is
// handed over or deleted.
C_geometric *elementOf(const C_linetype_stroke &stroke)
{
    if (!stroke.isArc)
        return new CLINE(stroke.attributes, stroke.line);
    auto *arc = new CARC(stroke.arc);
    arc->setAttributes(stroke.attributes);
    return arc;
}

// The pattern's strokes along the line as new elements; none when the line type cannot be read.
void linePieces(const CLINE &line, C_element_list &pieces)
{
    C_linetype pattern(line.getLineType());
    if (pattern.loadFailed())
        return;
    pattern.setLine(line.getGeometry().p1, line.getGeometry().p2);
    C_linetype_stroke stroke;
    while (pattern.nextLinePiece(line.getAttributes(), stroke))
        pieces.append(elementOf(stroke));
}

// The same along an arc, in the arc variant of the line type that the arc is drawn with.
void arcPieces(const CARC &arc, C_element_list &pieces)
{
    C_linetype pattern(arcLineTypeNumber(arc.getLineType()));
    if (pattern.loadFailed())
        return;
    pattern.setArc(arc.getGeometry());
    C_linetype_stroke stroke;
    while (pattern.nextArcPiece(arc.getAttributes(), stroke))
        pieces.append(elementOf(stroke));
}

// An empty list afterwards means that there is nothing to replace: another kind of element, a
// plain line type or a pattern that failed to load. Line type 2 still counts as plain, 3 is the
// first to be cut.
void patternPieces(C_geometric *element, C_element_list &pieces)
{
    const int type = element->type();
    if (type == typeLine) {
        const auto &line = static_cast<const CLINE &>(*element);
        if (line.getLineType() > lastPlainLineType)
            linePieces(line, pieces);
    } else if (type == typeArc || type == typeFillet) {
        const auto &arc = static_cast<const CARC &>(*element);
        if (arc.getLineType() > lastPlainLineType)
            arcPieces(arc, pieces);
    }
}

} // namespace

short A_set_line_style::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 0;
    C_element_list pieces;
    patternPieces(element, pieces);
    if (pieces.isEmpty())
        return 0;
    // The element is still whole at this point, so a refusal only has to delete the new pieces.
    if (!keepsAll(pieces)) {
        pieces.deleteAll();
        return 0;
    }
    replaceElementByPieces(element, pieces);
    return 0;
}
