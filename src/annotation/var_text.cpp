/*
 * Keeps a label, a numeric value and a symbol drawing together as one point element. The label is
 * held as a plain text record in absolute coordinates, and a temporary C_text is built from it
 * whenever it has to be drawn, checked, exported or transformed. The symbol is an owned element
 * loaded from a named file; the element's own record holds the file name and factor instead of the
 * geometry, so reading it back loads the drawing again and places it by position and angle. Moves
 * go through transformParts, which keeps position, angle, symbol and label in step.
 */
#include "annotation/var_text.h"

#include "annotation/text.h"
#include "database/address_map.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "devices/display.h"
#include "elements/driving_dimension.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>
#include <string>

// One setting shared by all these elements: 0 appends the value to the label, 2 shows the value
// instead, any other number shows the label alone.
int16_t C_var_text::displayMode = 0;

namespace {

bool sameText(const C_string &a, const C_string &b)
{
    return (a.length() == 0 && b.length() == 0) || std::strcmp(a.c_str(), b.c_str()) == 0;
}

// Takes a freshly loaded symbol from the coordinates of its own file to the element's position and
// angle.
C_matrix placement(const C_point &position, double angle)
{
    C_matrix m;
    m.setRotationTranslation(angle, position);
    return m;
}

C_matrix translation(const C_point &displacement)
{
    C_matrix m;
    m.setTranslation(displacement);
    return m;
}

} // namespace

C_var_text::C_var_text()
{
    placeOnFourthDefaultLayer();
}

C_var_text::C_var_text(const C_point &position, double angle, int16_t code,
                       const C_string &fileName, C_geometric *symbol, const C_text_params &label,
                       double value, double symbolFactor)
    : C_point_element(position), angle(angle), code(code), fileName(fileName), label(label),
      value(value), symbolFactor(symbolFactor)
{
    if (symbol) {
        // A map of its own is enough here, since no other elements are copied along with the
        // symbol.
        C_address_map map;
        takeSymbolCopy(*symbol, map);
    }
    placeOnFourthDefaultLayer();
}

C_var_text::C_var_text(const C_var_text &other)
    : C_point_element(other), angle(other.angle), code(other.code),
      fileName(other.fileName), label(other.label), value(other.value),
      symbolFactor(other.symbolFactor)
{
    if (other.symbol) {
        C_address_map map;
        takeSymbolCopy(*other.symbol, map);
    }
    placeOnFourthDefaultLayer();
}

C_var_text::C_var_text(C_var_text &source, C_address_map &map)
    : C_point_element(source, map), angle(source.angle),
      code(source.code), fileName(source.fileName), label(source.label), value(source.value),
      symbolFactor(source.symbolFactor)
{
    // The caller's map is passed on, so the symbol is entered in the same map as the rest of the
    // copying run.
    if (source.symbol)
        takeSymbolCopy(*source.symbol, map);
    placeOnFourthDefaultLayer();
}

C_var_text::~C_var_text() = default;

void C_var_text::takeSymbolCopy(C_geometric &source, C_address_map &map)
{
    // The element owns the copy and drops any symbol it had. The copy is then taken out of its
    // group, because it belongs to this element alone.
    symbol.reset(source.copyWithMap(map));
    if (!symbol)
        return;
    symbol->clearOrigin(map);
    symbol->forgetGroup();
}

void C_var_text::placeOnFourthDefaultLayer()
{
    noteChange();
    // A layer of 0 means none is set and the present layer stays. Otherwise even a copied element
    // goes to this layer, whatever layer its source has.
    if (const int layer = settings().getFourthDefaultLayer())
        setLayer(layer);
}

// ---- the label ----

// Labels end their line with an LF, as every text does: the value goes before it.
C_text_params C_var_text::composedLabel() const
{
    C_text_params shown = label;
    std::string text = shown.text.c_str();
    // Everything from the first '@' on is hidden; without one, find gives npos and the whole text
    // stays. With value 2.5, "A@x" shows as "A = 2.50" in mode 0, "2.50" in mode 2 and "A" in
    // other modes.
    text = text.substr(0, text.find('@'));
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // A value of 0 counts as no value and is not shown in either mode; mode 0 also adds nothing to
    // an empty label.
    if (displayMode == 0 && !text.empty() && value != 0.0)
        text += ringSprintf(" = %.2f", value);
    else if (displayMode == 2 && value != 0.0)
        text = ringSprintf("%.2f", value);
    shown.text = C_string(text.c_str());
    // The text may have lost lines or changed length, so the counts copied from the label no
    // longer hold.
    shown.countLines();
    return shown;
}

// ---- the symbol file ----

void C_var_text::reloadSymbol()
{
    noteChange();
    T_nested_load result;
    // Replaces the old symbol even when loading fails; the element then goes on without one, and
    // drawing and transforming skip it.
    symbol = loadNestedDrawing(fileName.c_str(), symbolFactor, result);
    if (!symbol)
        return;
    symbol->forgetGroup();
    symbol->transform(placement(position, angle));
}

// ---- records ----

void C_var_text::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (isThreeDOutputMode(mode))
        return;
    if (isTranslatorOutputMode(mode)) {
        storeTranslator(out);
        return;
    }
    storeHeader(out, typeCode);
    writeRecord(out);
}

void C_var_text::writeRecord(C_outstream &out)
{
    out.writeDouble(position.x);
    out.writeDouble(position.y);
    out.writeDouble(angle);
    out.writeInt16(code);
    out.writeString(fileName);
    out.writeDouble(value);
    out.writeDouble(symbolFactor);
    // The label is written relative to the position: with the position at (10, 5), a label at (12,
    // 6) is stored as (2, 1). readRecord adds the position back, so the two must change together.
    C_text_params relative = label;
    relative.position -= position;
    storeTextParams(out, relative);
}

void C_var_text::storeTranslator(C_outstream &out)
{
    // The receiver gets a separate text and symbol instead of this element, with the label as
    // displayed: the part from '@' on is lost.
    const C_text_params shown = composedLabel();
    if (shown.text.length() != 0) {
        C_text text(getAttributes(), shown);
        text.store(out);
    }
    if (symbol)
        symbol->store(out);
}

bool C_var_text::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || !readRecord(in))
        return false;
    // Needs the file name, factor, position and angle, so it follows readRecord. A symbol that
    // can't be loaded does not make the retrieval fail.
    reloadSymbol();
    return true;
}

bool C_var_text::readRecord(C_instream &in)
{
    // All fields are read into locals first, so a record cut short leaves the element's own values
    // as they were.
    C_point readPosition;
    double readAngle = 0.0, readValue = 0.0, readFactor = 1.0;
    int16_t readCode = 0;
    C_string readName;
    C_text_params readLabel;
    if (!in.readDouble(readPosition.x) || !in.readDouble(readPosition.y) ||
        !in.readDouble(readAngle) || !in.readInt16(readCode) || in.readString(readName) != 2 ||
        !in.readDouble(readValue) || !in.readDouble(readFactor) ||
        !readTextParams(in, readLabel))
        return false;
    position = readPosition;
    angle = readAngle;
    code = readCode;
    fileName = std::move(readName);
    value = readValue;
    symbolFactor = readFactor;
    label = std::move(readLabel);
    label.position += position;
    return true;
}

// ---- element interface ----

// A position or angle that is not a number, or a label that no text could be.
bool C_var_text::isInvalid()
{
    if (C_point_element::isInvalid() || !std::isfinite(angle))
        return true;
    // The label is checked as stored, not as composed for display, by the rules of an ordinary
    // text.
    C_text text(getAttributes(), label);
    return text.isInvalid();
}

void C_var_text::significantPoint(C_point &out)
{
    out = position;
}

bool C_var_text::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    // The cast relies on the type test above. The symbols themselves are not compared; file name
    // and factor stand for them.
    const auto *o = static_cast<C_var_text *>(other);
    const C_text_params &a = label;
    const C_text_params &b = o->label;
    const bool sameLabel = a.position == b.position && a.angle == b.angle && a.slant == b.slant &&
                           a.height == b.height && a.widthFactor == b.widthFactor &&
                           a.charAdvance == b.charAdvance && a.lineAdvance == b.lineAdvance &&
                           a.option == b.option && a.lineCount == b.lineCount &&
                           a.longestLine == b.longestLine && sameText(a.font, b.font) &&
                           sameText(a.text, b.text);
    return o->position == position && o->angle == angle && o->code == code &&
           o->value == value && o->symbolFactor == symbolFactor &&
           sameText(o->fileName, fileName) && sameLabel && sameLineType(o->getAttributes());
}

void C_var_text::draw(C_display *display, T_drawmode mode)
{
    C_text text(getAttributes(), composedLabel());
    C_pen_record pen = penRecordOf(getAttributes());
    chooseColor(pen);
    // Symbol and label are both drawn in the element's colour. The override must be cleared
    // afterwards, or it would carry over to whatever is drawn next.
    display->setColorOverride(pen.colour);
    if (symbol)
        symbol->draw(display, mode);
    text.draw(display, mode);
    display->clearColorOverride();
}

void C_var_text::adoptDimensionFont()
{
    noteChange();
    C_display *canvas = mainDisplay();
    // This draw has to come before the font changes, as it must still show the label in its old
    // font. Without a main display just the font is set.
    if (canvas)
        draw(canvas, 1);
    label.font = settings().getDimStyle()->font;
    if (canvas)
        draw(canvas, 0);
}

// ---- relations ----

bool C_var_text::relationChanged(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (code == -21)
        if (auto *dimension = dynamic_cast<C_driving_dimension *>(partner))
            return dimension->isChanged() & 0x01;
    return false;
}

// An angle dimension turns the element (elements on the far side of a dimension fixed at both
// ends by the inverse); a linear one moves it by the displacement of its moving end, reversed on
// the far side.
bool C_var_text::updateFromPartner(int16_t relationCode, C_geometric *partner, C_relation_data *)
{
    noteChange();
    if (relationCode != -21)
        return false;
    auto *dimension = dynamic_cast<C_driving_dimension *>(partner);
    if (!dimension)
        return true;
    C_matrix m = dimension->getTransformation();
    const bool farSide = dimension->getFixPoint() == 4;
    if (dimension->getType() & 0x01) {
        if (farSide && dimension->sideOf(position) != 1)
            m = C_matrix::inverse(m);
    } else {
        // The image of the origin is the displacement, so any rotation in the matrix is left out.
        // A side of -1 turns a shift of (3, 0) into (-3, 0).
        C_point shift = m.transform(C_point());
        if (farSide)
            shift *= dimension->sideOf(position);
        m = translation(shift);
    }
    // The side was asked for above with the old position; from here on the position has moved.
    transformParts(m, [&m](C_geometric &part) { part.transform(m); });
    refreshOwningHatch();
    return true;
}

// ---- layers ----

void C_var_text::objectToLayer(int type, int layer)
{
    noteChange();
    if (type == typeCode && layer != 0)
        setLayer(layer);
}

void C_var_text::moveLayer(int from, int to)
{
    noteChange();
    if (symbol)
        symbol->moveLayer(from, to);
}

void C_var_text::setLayerToWriteLayer()
{
    noteChange();
    const int layer = settings().getFourthDefaultLayer();
    // The fourth default layer takes precedence, and the writing layer serves when none is set.
    setLayer(layer != 0 ? layer : settings().getWritingLayer());
}

// ---- transformations ----

void C_var_text::transformParts(const C_matrix &m,
                                const std::function<void(C_geometric &)> &apply)
{
    noteChange();
    position = m.transform(position);
    // The angle adds up from move to move and is not brought back into one turn: two quarter turns
    // after a start at 0 give a half turn.
    angle += m.rotationAngle();
    if (symbol)
        apply(*symbol);
    // The label is a mere record, so a temporary text carries it through the operation and the
    // result is copied back. Without that last step the label would stay behind.
    C_text text(getAttributes(), label);
    apply(text);
    label = text.getParams();
}

void C_var_text::transform(C_matrix m)
{
    noteChange();
    transformParts(m, [&m](C_geometric &part) { part.transform(m); });
    growGroupBox();
}

void C_var_text::transform2(C_matrix m, double scale)
{
    noteChange();
    transformParts(m, [&m, scale](C_geometric &part) { part.transform2(m, scale); });
    growGroupBox();
}

void C_var_text::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    // The position alone decides: the whole element moves or stays, even if its label or symbol
    // lies across the window's edge.
    if (window.containsPoint(position))
        transform(translation(displacement));
}

void C_var_text::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    if (position.isInsidePolygon(polygon))
        transform(translation(displacement));
}

C_geometric *C_var_text::copy()
{
    return new C_var_text(*this);
}

C_geometric *C_var_text::copyWithMap(C_address_map &map)
{
    return new C_var_text(*this, map);
}
