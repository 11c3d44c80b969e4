/*
 * Keeps, stores, compares and draws a named auxiliary mark at one position. The position and its
 * queries come from the base class; kind, size, name and shape are added here. When a drawing is
 * read, the factory makes a default marker and retrieve or retrieveLegacy fills it. Drawing first
 * checks whether the marker may show, then picks one of two crosses by the shape.
 */
#include "elements/point_marker.h"

#include "database/element_factory.h"
#include "database/translator_file.h"
#include "devices/display.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>

namespace {

bool isEmptyText(const C_string &text)
{
    return text.length() == 0;
}

} // namespace

C_point_marker::C_point_marker()
{
    setAuxiliary();
}

C_point_marker::C_point_marker(const C_point &position, int16_t kind, double size,
                               const C_string &name, int16_t shape)
    : C_point_element(position), kind(kind), size(size), pointName(name), shape(shape)
{
    setAuxiliary();
}

C_point_marker::C_point_marker(const C_point_marker &other)
    : C_point_element(other), kind(other.kind), size(other.size), pointName(other.pointName),
      shape(other.shape)
{
    // Runs after the base has copied the attributes, so the copy is auxiliary whatever attributes
    // the source had.
    setAuxiliary();
}

C_point_marker::C_point_marker(C_point_marker &source, C_address_map &map)
    : C_point_element(source, map), kind(source.kind), size(source.size),
      pointName(source.pointName), shape(source.shape)
{
    setAuxiliary();
}

// ---- records ----

bool C_point_marker::retrieveLegacy(C_instream &in, const C_legacy_record &record)
{
    setFromLegacyRecord(record);
    kind = 0;
    C_point read;
    double readSize = 0.0;
    // When a read fails, position and size keep their old values, but the attributes and the kind
    // have already been set.
    if (!in.readDouble(read.x) || !in.readDouble(read.y) || !in.readDouble(readSize))
        return false;
    position = read;
    size = readSize;
    return true;
}

void C_point_marker::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (isThreeDOutputMode(mode))
        return;
    storeHeader(out, typeCode);
    const bool translator = isTranslatorOutputMode(mode);
    storePosition(out, translator);
    if (translator)
        return;
    // Retrieve reads these fields in the same order, so a change here needs the same change there.
    out.writeInt16(kind);
    out.writeDouble(size);
    out.writeString(pointName);
}

bool C_point_marker::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    short readKind = 0;
    double readSize = 0.0;
    C_string readName;
    // Any result of readString but 2 counts as a failed read. Kind, size and name are read into
    // locals and stay unchanged on failure, while the position is already replaced once its two
    // doubles were read.
    if (!retrievePosition(in) || !in.readInt16(readKind) || !in.readDouble(readSize) ||
        in.readString(readName) != 2)
        return false;
    kind = readKind;
    size = readSize;
    pointName = std::move(readName);
    shape = 0;
    return true;
}

// ---- element interface ----

bool C_point_marker::isaCopyOf(C_geometric *other)
{
    // The static cast below relies on this check, so it has to come first.
    if (other->type() != typeCode)
        return false;
    const auto *marker = static_cast<C_point_marker *>(other);
    // Two empty names are settled before strcmp looks at their text.
    const bool sameName = (isEmptyText(pointName) && isEmptyText(marker->pointName)) ||
                          std::strcmp(pointName.c_str(), marker->pointName.c_str()) == 0;
    // The size is compared without a tolerance, so 1.0 and 1.0000001 make two different markers.
    return marker->position == position && marker->kind == kind && marker->size == size &&
           marker->shape == shape && sameName && sameLineType(marker->getAttributes());
}

bool C_point_marker::getPosFilenamePoint(C_point &out, double &)
{
    if (!(pointName == "pos_filename"))
        return false;
    out = position;
    return true;
}

// While auxiliary elements are hidden only the marker of the origin shows.
void C_point_marker::draw(C_display *display, T_drawmode mode)
{
    C_defaults &s = settings();
    if (!s.getShowAuxiliary() && !(position == s.getOrigin()))
        return;
    drawCross(display, markPen(), mode);
}

// Shape 0: an x whose arms and circle follow the size of the drawing area; any other shape an
// upright cross and circle that keep their size on the display.
void C_point_marker::drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode)
{
    if (shape == 0) {
        const C_box *area = settings().getDrawingArea();
        drawDiagonalCross(display, pen, mode, std::fabs(area->min.x - area->max.y) / 200.0);
        return;
    }
    const C_point &p = position;
    // The arms reach about twice as far as the circle: for a window height of 480, h is about 20.9
    // and the radius is 10.
    const double h = display->windowHeight() / 23.0;
    display->segment({p + C_point(h, 0), p - C_point(h, 0)}, pen, mode);
    display->segment({p - C_point(0, h), p + C_point(0, h)}, pen, mode);
    drawCircle(display, pen, mode, display->windowHeight() / 48.0);
}

void C_point_marker::significantPoint(C_point &out)
{
    out = position;
}

// ---- copies ----

C_geometric *C_point_marker::copy()
{
    return new C_point_marker(*this);
}

C_geometric *C_point_marker::copyWithMap(C_address_map &map)
{
    return new C_point_marker(*this, map);
}

void registerPointMarkerElement()
{
    // The factory can make a marker for this type code only after this call.
    registerElementType(C_point_marker::typeCode, makeElement<C_point_marker>);
}
