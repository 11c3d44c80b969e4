#pragma once

#include <cstdint>

// The element factory and the reader of the element record stream.
//
// The factory is a table from the type code written at the start of each element record to a
// function making an empty element of that class. Each subsystem registers its element classes
// in one registration function: this subsystem's own (registerDatabaseElements) runs at the first
// use of the table, those of the subsystems above are called by the program's start, so the
// factory knows no class above it. A type byte without a maker is refused by the reader.

class C_address_map;
class C_geometric;
class C_group;
class C_instream;
class C_point;

using T_element_maker = C_geometric *(*)();
// Answers the element that takes the place of one just read into the receiving group, or null
// when it stays as it is. Used for kinds of elements that older files hold and that are read
// into a newer class.
using T_read_conversion = C_geometric *(*)(C_geometric *element, C_group &receiver);

// Codes 1 to 255 may be registered except the framing codes: 5 and 6 (layer records), 10 (the
// element base), 29 and 30 (reference records) and 170 (group end). False when the code is one
// of those, out of range, already taken, or the maker is null.
bool registerElementType(int typeCode, T_element_maker maker);
// False when no element type is registered under the code or it already has a conversion.
bool registerReadConversion(int typeCode, T_read_conversion convert);
// A new element of the class registered under the code; null when the code is refused.
C_geometric *createElement(int typeCode);
// Whether an element just read from a file is left out of the drawing: an invalid one, or a group
// that a save would not write (nothing below it, or a hatch without boundary).
bool isDroppedOnReading(C_geometric *element);

// The straight element between two points that the group's inside test casts as its ray. The
// line class registers its maker; until then createSegment answers null.
using T_segment_maker = C_geometric *(*)(const C_point &from, const C_point &to);
void registerSegmentMaker(T_segment_maker maker);
C_geometric *createSegment(const C_point &from, const C_point &to);

template <class T> C_geometric *makeElement()
{
    return new T;
}

// The element classes of this subsystem: the group and the filled area.
void registerDatabaseElements();

// The type byte that closes a group's member list.
inline constexpr int groupEndRecord = 170;

// Scans to the next record: a type byte after a run of at least four 0xCC bytes; whatever comes
// before such a run is skipped. -1 at the end of the stream.
int scanToRecord(C_instream &in);

// How one member list ended.
enum class T_list_end
{
    endRecord,   // the group's end record
    endOfStream, // the stream ran out
    stopped,     // a refused type byte or a damaged record
};

// Reads element records and links each new element into the group (as its newest member, so the
// members keep the file's order) until the group's end record, the end of the stream or a
// refused type byte. Elements that isDroppedOnReading leaves out and elements replaced by a read
// conversion are handed to the map, which counts the ones left out; so is an element whose record
// was damaged, which also stops the reading and is noted as damage in the map. When a reader
// below notes damage, every reader above stops too, keeping what it has read. Groups nested more
// than 1000 deep are damage.
T_list_end readMemberList(C_group &group, C_instream &in, C_address_map &map);
// The top-level reader: 1 when the list ended normally (its end record or the end of the
// stream), 0 when the reading stopped early at a refused type byte or damage; the elements read
// before stay either way.
int readMembers(C_group &group, C_instream &in, C_address_map &map);

// Whether the partner's relations name the element with -code, the other side of the element's
// relation of that code to the partner. Only a damaged file gives one side without the other.
bool namesBack(const C_geometric *partner, int16_t code, const C_geometric *element);

// The resolution pass after reading: destroys the elements the map has retired (a reference to one
// of them is dropped), then replaces the old ids that the elements below the group hold for their
// partners (and with remapReferences for their attached elements) by the new elements. Files
// below version 460 use clearOrigin, the others remapReferences. Relations that only one side
// names, which only a damaged file holds, are dropped.
void resolveReferences(C_group &group, C_address_map &map, int version);

// The state of a 3D-curve export: the number of the last group named "3D_GROUP" written, which
// an export starts at 0, and the switch that is on while the members of such a group are written
// (the element classes write their curve records by it).
struct C_curve_export_state
{
    int groupCounter = 0;
    bool insideGroup = false;
};

C_curve_export_state &curveExportState();

// The count of elements read, for the placing previews of a loaded drawing: a load starts the
// count at 0 and switches counting on; the reader counts while it is on.
void startElementCount();
int elementReadCount();
