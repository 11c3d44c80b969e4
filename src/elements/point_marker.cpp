#include "elements/point_marker.h"

#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "devices/display.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Half the side of the box about the position.
constexpr double boxHalfSide = 0.02;
// The span with which the display draws a full circle.
constexpr double fullCircleSpan = 7.0;

// A coordinate written as infinity reads back as 0.
double finiteOrZero(double value)
{
    return std::fabs(value) == std::numeric_limits<double>::infinity() ? 0.0 : value;
}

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
    : position(position), kind(kind), size(size), pointName(name), shape(shape)
{
    setAuxiliary();
}

C_point_marker::C_point_marker(const C_point_marker &other)
    : C_attr_geometric(other), position(other.position), kind(other.kind), size(other.size),
      pointName(other.pointName), shape(other.shape)
{
    setAuxiliary();
}

C_point_marker::C_point_marker(C_point_marker &source, C_address_map &map)
    : C_attr_geometric(source, map), position(source.position), kind(source.kind),
      size(source.size), pointName(source.pointName), shape(source.shape)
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
    if (!in.readDouble(read.x) || !in.readDouble(read.y) || !in.readDouble(readSize))
        return false;
    position = read;
    size = readSize;
    return true;
}

void C_point_marker::store(C_outstream &out)
{
    const int mode = settings().getOutputMode();
    if (mode == 5 || mode == 6)
        return;
    storeHeader(out, typeCode);
    if (isTranslatorOutputMode(mode)) {
        out.writeLine(ringSprintf("#%.6f", position.x), 0);
        out.writeLine(ringSprintf("#%.6f", position.y), 0);
        return;
    }
    out.writeDouble(position.x);
    out.writeDouble(position.y);
    out.writeInt16(kind);
    out.writeDouble(size);
    out.writeString(pointName);
}

bool C_point_marker::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    C_point read;
    short readKind = 0;
    double readSize = 0.0;
    C_string readName;
    if (!in.readDouble(read.x) || !in.readDouble(read.y) || !in.readInt16(readKind) ||
        !in.readDouble(readSize) || in.readString(readName) != 2)
        return false;
    position = C_point(finiteOrZero(read.x), finiteOrZero(read.y));
    kind = readKind;
    size = readSize;
    pointName = std::move(readName);
    shape = 0;
    return true;
}

// ---- element interface ----

void C_point_marker::getBox(C_box &box)
{
    const C_point half(boxHalfSide, boxHalfSide);
    box = C_box(position - half, position + half);
}

bool C_point_marker::isInvalid()
{
    return std::isnan(position.x) || std::isnan(position.y);
}

bool C_point_marker::isaCopyOf(C_geometric *other)
{
    if (other->type() != typeCode)
        return false;
    const auto *marker = static_cast<C_point_marker *>(other);
    const bool sameName = (isEmptyText(pointName) && isEmptyText(marker->pointName)) ||
                          std::strcmp(pointName.c_str(), marker->pointName.c_str()) == 0;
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
    // Always solid and with the thin pen, in the colour the element is drawn in.
    C_pen_record pen = penRecordOf(getAttributes());
    pen.lineType = 0;
    pen.pen = 1;
    chooseColor(pen);
    drawCross(display, pen, mode);
}

// Shape 0: an x whose arms and circle follow the size of the drawing area; any other shape an
// upright cross and circle that keep their size on the display.
void C_point_marker::drawCross(C_display *display, const C_pen_record &pen, T_drawmode mode)
{
    double radius = 0.0;
    const C_point &p = position;
    if (shape == 0) {
        const C_box *area = settings().getDrawingArea();
        const double d = std::fabs(area->min.x - area->max.y) / 200.0;
        display->segment({p - C_point(d, d), p + C_point(d, d)}, pen, mode);
        display->segment({C_point(p.x + d, p.y - d), C_point(p.x - d, p.y + d)}, pen, mode);
        radius = d;
    } else {
        const double h = display->windowHeight() / 23.0;
        display->segment({p + C_point(h, 0), p - C_point(h, 0)}, pen, mode);
        display->segment({p - C_point(0, h), p + C_point(0, h)}, pen, mode);
        radius = display->windowHeight() / 48.0;
    }
    display->arc(C_arc_geometry(p, radius, 0.0, fullCircleSpan), pen, mode);
}

// ---- point queries ----

double C_point_marker::distance(const C_point &q)
{
    return q.distance(position);
}

double C_point_marker::distanceSquared(const C_point &q)
{
    return q.squaredDistance(position);
}

double C_point_marker::distance2(const C_point &q)
{
    return q.squaredDistance(position);
}

double C_point_marker::lot(C_point q)
{
    return q.distance(position);
}

void C_point_marker::nearestPoint(C_point &out, const C_point &)
{
    out = position;
}

void C_point_marker::nearestPoint2(C_point &out, const C_point &)
{
    out = position;
}

void C_point_marker::lotPoint(C_point &out, C_point)
{
    out = position;
}

void C_point_marker::significantPoint(C_point &out)
{
    out = position;
}

void C_point_marker::significantPoint2(C_point &out)
{
    out = position;
}

uint8_t C_point_marker::whichPoint(C_point)
{
    return 1;
}

void C_point_marker::insidePolygon(const C_point_list &polygon, C_point_list &inside)
{
    inside.deleteAll();
    if (position.isInsidePolygon(polygon))
        inside.append(new C_point(position));
}

void C_point_marker::modifyDim(C_dim_record &record, C_point, double)
{
    if (record.e1 == this)
        record.p1 = position;
    else if (record.e2 == this)
        record.p2 = position;
    else
        C_message(200).show();
}

// ---- moves and copies ----


void C_point_marker::moveBy(const C_point &displacement)
{
    position += displacement;
    growGroupBox();
}

void C_point_marker::transform(C_matrix m)
{
    position = m.transform(position);
    growGroupBox();
}

void C_point_marker::transform2(C_matrix m, double)
{
    transform(m);
}

void C_point_marker::stretchInWindow(C_box window, C_point displacement)
{
    if (window.containsPoint(position))
        moveBy(displacement);
}

void C_point_marker::movePoint(const C_point_list &polygon, C_point displacement)
{
    if (position.isInsidePolygon(polygon))
        moveBy(displacement);
}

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
    registerElementType(C_point_marker::typeCode, makeElement<C_point_marker>);
}
