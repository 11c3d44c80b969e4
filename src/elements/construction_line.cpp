#include "elements/construction_line.h"

#include "database/element_factory.h"
#include "foundation/intersections.h"
#include "settings/settings.h"

C_construction_line::C_construction_line()
{
    makeAuxiliary();
}

C_construction_line::C_construction_line(const C_point &p1, const C_point &p2) : CLINE(p1, p2)
{
    makeAuxiliary();
}

C_construction_line::C_construction_line(const C_line_geometry &geometry) : CLINE(geometry)
{
    makeAuxiliary();
}

C_construction_line::C_construction_line(const CLINE &source) : CLINE(source)
{
    makeAuxiliary();
}

C_construction_line::C_construction_line(CLINE &source, C_address_map &map) : CLINE(source, map)
{
    makeAuxiliary();
}

void C_construction_line::makeAuxiliary()
{
    noteChange();
    setAuxiliary();
}

C_line_geometry C_construction_line::clipToArea()
{
    return clipToBox(*settings().getDrawingArea());
}

namespace {

// Clipping the crossings of a line again changes them at most once more; the bound only keeps
// the work finite whatever the numbers.
constexpr int settlingRounds = 4;

// Whether two points agree but for the last bits of their coordinates.
bool nearlyEqual(const C_point &a, const C_point &b)
{
    return a.distance(b) <= 1e-9 * (1.0 + a.length());
}

// The same two points, in either order.
bool sameEnds(const C_line_geometry &a, const C_line_geometry &b)
{
    return (nearlyEqual(a.p1, b.p1) && nearlyEqual(a.p2, b.p2)) ||
           (nearlyEqual(a.p1, b.p2) && nearlyEqual(a.p2, b.p1));
}

} // namespace

// The points change in place without telling the group: the group asks for the box while it
// widens its own. Clipping the crossings again gives them back only to the last bit, and in
// either order, so points that already are the crossings stay as they are: the line does not
// creep, and a drawing read back saves the same bytes. A line running almost along a border edge
// may meet that edge through two far points but run parallel to it through its crossings, which
// lie closer together; so the line is clipped again from its new points until they stay.
C_line_geometry C_construction_line::clipToBox(const C_box &box)
{
    C_line_geometry clipped;
    if (!clipLineToBox(geometry, box, clipped))
        return clipped;
    for (int round = 0; round < settlingRounds && !sameEnds(clipped, geometry); ++round) {
        geometry = clipped;
        if (!clipLineToBox(geometry, box, clipped))
            break;
    }
    return geometry;
}

// A construction line with no direction is no line; like a line of no length it is not written.
void C_construction_line::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (!isDrawingFormOutputMode(mode) || geometry.p1 == geometry.p2)
        return;
    storeBinaryRecord(out, typeCode);
}

// A line that misses the drawing area keeps its own points as its box and is drawn through them
// (the device clips it to its window); the missing crossings would put it at the origin.
void C_construction_line::getBox(C_box &box)
{
    clipToArea();
    box = C_box(geometry.p1, geometry.p2);
}

void C_construction_line::draw(C_display *display, T_drawmode mode)
{
    // While auxiliary elements are hidden a construction line shows nowhere, also not where it
    // was just made.
    if (!isVisible())
        return;
    clipToArea();
    const uint8_t oldColour = applyDrawColor();
    display->infiniteLine(geometry, penRecord(), mode);
    restoreColor(oldColour);
}

C_geometric *C_construction_line::copyWithMap(C_address_map &map)
{
    return new C_construction_line(*this, map);
}

void registerConstructionLineElement()
{
    registerElementType(C_construction_line::typeCode, makeElement<C_construction_line>);
}
