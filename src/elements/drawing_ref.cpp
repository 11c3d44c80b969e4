/*
 * Embeds another drawing file in a drawing as a single element that owns the loaded group. Reading
 * a record fills the plain fields first, then fetches the named file and turns and moves its
 * content into place; copies clone the group instead of going back to the file. The group holds
 * coordinates that are already placed, so a later transformation has to reach the insertion point,
 * the angle and the group alike. The group may be absent, and the methods that forward to it test
 * for that.
 */
#include "elements/drawing_ref.h"

#include "database/address_map.h"
#include "database/drawing_file.h"
#include "database/element_factory.h"
#include "devices/display.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>

namespace {

// The outputs that know no drawing references: the older formats, the curve exports and the
// translator file.
bool writesNothing(T_output_mode outputMode)
{
    return isDxfOrIgesOutputMode(outputMode) || isThreeDOutputMode(outputMode) ||
           isTranslatorOutputMode(outputMode);
}

// An empty name equals a null one.
bool sameText(const C_string &a, const C_string &b)
{
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

C_matrix translation(const C_point &displacement)
{
    C_matrix m;
    m.setTranslation(displacement);
    return m;
}

} // namespace

C_drawing_ref::C_drawing_ref() = default;

C_drawing_ref::C_drawing_ref(const C_point &insertion, double angle, const C_string &fileName,
                             C_group *drawing, const C_string &secondName, double symbolFactor)
    : C_point_element(insertion), angle(angle), fileName(fileName), secondName(secondName),
      symbolFactor(symbolFactor)
{
    if (drawing) {
        // The map lives for this one copy, since no surrounding copy shares it.
        C_address_map map;
        takeDrawingCopy(*drawing, map);
    }
}

C_drawing_ref::C_drawing_ref(const C_drawing_ref &other)
    : C_point_element(other), angle(other.angle), fileName(other.fileName),
      secondName(other.secondName), symbolFactor(other.symbolFactor)
{
    if (other.drawing) {
        C_address_map map;
        takeDrawingCopy(*other.drawing, map);
    }
}

// Used when a larger set of elements is copied: the caller's map goes on to the drawing's
// elements, so one map covers the reference and its content.
C_drawing_ref::C_drawing_ref(C_drawing_ref &source, C_address_map &map)
    : C_point_element(source, map), angle(source.angle), fileName(source.fileName),
      secondName(source.secondName), symbolFactor(source.symbolFactor)
{
    if (source.drawing)
        takeDrawingCopy(*source.drawing, map);
}

C_drawing_ref::~C_drawing_ref() = default;

// The copy keeps the relations among the drawing's elements and belongs to no group.
void C_drawing_ref::takeDrawingCopy(C_group &source, C_address_map &map)
{
    // The group's copy is again a group, which the cast relies on; the smart pointer takes it over
    // and frees any drawing held before.
    drawing.reset(static_cast<C_group *>(source.copyWithMap(map)));
    if (!drawing)
        return;
    drawing->clearOrigin(map);
    drawing->forgetGroup();
}

// ---- the referenced drawing ----

void C_drawing_ref::loadDrawing()
{
    T_nested_load result;
    // A failed load stores null here, so a drawing from an earlier load is dropped as well.
    drawing = loadNestedDrawing(fileName.c_str(), symbolFactor, result);
    if (!drawing) {
        // The read around it counts what its budget left out.
        if (result != T_nested_load::overBudget)
            noteReferenceWithoutDrawing(result, fileName.c_str());
        return;
    }
    drawing->forgetGroup();
    // The group arrives in the file's own coordinates. With angle pi/2 and insertion point (10,0),
    // its point (1,0) lands on (10,1).
    C_matrix placement;
    placement.setRotationTranslation(angle, position);
    drawing->transform(placement);
}

// ---- records ----

void C_drawing_ref::store(C_outstream &out)
{
    // Leaves before the header is written, so these modes get no trace of the reference.
    if (writesNothing(settings().getOutputMode()))
        return;
    storeHeader(out, type());
    // The order of the values must stay the one readRecord expects.
    out.writeDouble(position.x);
    out.writeDouble(position.y);
    out.writeDouble(angle);
    out.writeString(fileName);
    out.writeDouble(symbolFactor);
    out.writeString(secondName);
}

bool C_drawing_ref::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map) || !readRecord(in))
        return false;
    // A reference the reader leaves out reads no drawing.
    if (!isInvalid())
        loadDrawing();
    return true;
}

bool C_drawing_ref::readRecord(C_instream &in)
{
    // Values go into locals first, so a record that breaks off leaves the element's fields as they
    // were. A string counts as read when readString answers 2.
    C_point readPosition;
    double readAngle = 0.0, readFactor = 1.0;
    C_string readName, readSecond;
    if (!in.readDouble(readPosition.x) || !in.readDouble(readPosition.y) ||
        !in.readDouble(readAngle) || in.readString(readName) != 2 ||
        !in.readDouble(readFactor) || in.readString(readSecond) != 2)
        return false;
    position = readPosition;
    angle = readAngle;
    fileName = std::move(readName);
    symbolFactor = readFactor;
    secondName = std::move(readSecond);
    return true;
}

// ---- element interface ----

bool C_drawing_ref::isInvalid()
{
    // retrieve asks this before loading, so a NaN or infinite placement is not applied to a
    // drawing.
    return !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(angle) ||
           !std::isfinite(symbolFactor);
}

bool C_drawing_ref::isaCopyOf(C_geometric *other)
{
    if (other->type() != type())
        return false;
    // Equal type codes make the cast valid and keep the two kinds of reference apart. Numbers are
    // compared exactly, and the loaded content is not looked at.
    const auto *o = static_cast<C_drawing_ref *>(other);
    return o->position == position && o->angle == angle && o->symbolFactor == symbolFactor &&
           sameText(o->fileName, fileName) && sameText(o->secondName, secondName) &&
           sameLineType(o->getAttributes());
}

void C_drawing_ref::draw(C_display *display, T_drawmode mode)
{
    if (drawing)
        drawing->draw(display, mode);
}

void C_drawing_ref::drawPen(C_display *display, T_drawmode mode, int pen)
{
    if (drawing)
        drawing->drawPen(display, mode, pen);
}

void C_drawing_ref::getBoxForDisplay(C_box &box)
{
    // Starts as a box of no size at the insertion point, which is also the answer when the drawing
    // is absent or empty.
    box = C_box(position, position);
    if (!drawing)
        return;
    C_box drawn;
    drawing->getBoxForDisplay(drawn);
    if (!drawn.isEmpty())
        box.extend(drawn);
}

int C_drawing_ref::plotPen()
{
    return -1;
}

void C_drawing_ref::objectToLayer(int typeCode, int layer)
{
    noteChange();
    // The parameter hides the class constant of the same name, so the comparison uses type(),
    // which also gives the second kind its own code. Layer 0 changes nothing.
    if (typeCode == type() && layer != 0)
        setLayer(layer);
}

void C_drawing_ref::moveLayer(int from, int to)
{
    noteChange();
    if (drawing)
        drawing->moveLayer(from, to);
}

// ---- transformations ----

void C_drawing_ref::placeInsertion(const C_matrix &m)
{
    position = m.transform(position);
    // Rotations add up without being reduced to one turn, so isaCopyOf treats angles a full turn
    // apart as different.
    angle += m.rotationAngle();
}

void C_drawing_ref::transform(C_matrix m)
{
    noteChange();
    placeInsertion(m);
    // The group was placed when it was loaded, so it takes just the new matrix and not the whole
    // placement again.
    if (drawing)
        drawing->transform(m);
    growGroupBox();
}

void C_drawing_ref::transform2(C_matrix m, double scale)
{
    noteChange();
    placeInsertion(m);
    if (drawing)
        drawing->transform2(m, scale);
    growGroupBox();
}

void C_drawing_ref::stretchInWindow(C_box window, C_point displacement)
{
    noteChange();
    // The insertion point alone decides: the reference moves as a whole or stays, whatever part of
    // its drawing the window covers.
    if (window.containsPoint(position))
        transform(translation(displacement));
}

void C_drawing_ref::movePoint(const C_point_list &polygon, C_point displacement)
{
    noteChange();
    if (position.isInsidePolygon(polygon))
        transform(translation(displacement));
}

C_geometric *C_drawing_ref::copy()
{
    return new C_drawing_ref(*this);
}

C_geometric *C_drawing_ref::copyWithMap(C_address_map &map)
{
    return new C_drawing_ref(*this, map);
}

C_geometric *C_drawing_ref2::copy()
{
    // Without this override the inherited copy would build a C_drawing_ref, and the type code of
    // the second kind would be lost.
    return new C_drawing_ref2(*this);
}

C_geometric *C_drawing_ref2::copyWithMap(C_address_map &map)
{
    return new C_drawing_ref2(*this, map);
}

void registerDrawingRefElements()
{
    registerElementType(C_drawing_ref::typeCode, makeElement<C_drawing_ref>);
    registerElementType(C_drawing_ref2::typeCode, makeElement<C_drawing_ref2>);
}
