#include "database/element_factory.h"

#include "database/address_map.h"
#include "database/geometric.h"
#include "database/group.h"
#include "database/plane.h"
#include "foundation/streams.h"

#include <array>
#include <utility>
#include <vector>

bool namesBack(const C_geometric *partner, int16_t code, const C_geometric *element)
{
    C_assoc_iterator it(std::as_const(*partner).getRelations());
    int16_t backCode;
    C_geometric *back;
    C_relation_data *data;
    while (it.next(backCode, back, data))
        if (back == element && backCode == static_cast<int16_t>(-code))
            return true;
    return false;
}

namespace {

constexpr unsigned char markerByte = 0xCC;
constexpr int markerRunLength = 4;
// Files before this version are resolved by clearOrigin.
constexpr int firstVersionWithReferences = 460;
// Drawings nest groups a few levels deep; a file nesting them deeper than this is damaged, and
// the reader must not run out of stack on it.
constexpr int maxListDepth = 1000;

struct C_element_class
{
    T_element_maker make = nullptr;
    T_read_conversion convert = nullptr;
};

using C_class_table = std::array<C_element_class, 256>;

C_class_table classTable;
bool subsystemsRegistered = false;

int listDepth = 0;

bool countingElements = false;
int elementsCounted = 0;

// The database's own classes are registered when the table is first used; the flag is set first
// because the registration uses the table. The classes of the subsystems above are registered by
// the program's start (and by the tests that need them).
C_class_table &classes()
{
    if (!subsystemsRegistered) {
        subsystemsRegistered = true;
        registerDatabaseElements();
    }
    return classTable;
}

bool isFramingCode(int code)
{
    return code == 5 || code == 6 || code == 10 || code == 29 || code == 30 ||
           code == groupEndRecord;
}

bool isTableCode(int code)
{
    return code >= 1 && code < static_cast<int>(classTable.size());
}

T_read_conversion conversionOf(int typeCode)
{
    return isTableCode(typeCode) ? classes()[typeCode].convert : nullptr;
}

// An element that an older kind is read into takes the place of the one read; the map keeps the
// one read, since its id leads to it.
C_geometric *convertRead(C_geometric *element, C_group &receiver, C_address_map &map)
{
    T_read_conversion convert = conversionOf(element->type());
    C_geometric *replacement = convert ? convert(element, receiver) : nullptr;
    if (!replacement)
        return element;
    map.retire(element);
    return replacement;
}

void countElementRead()
{
    if (countingElements)
        ++elementsCounted;
}

// A group left without what its record needs, its members damaged or dropped: a save would leave
// it out, so the drawing does not keep it either (nor let its box widen its group's). A plain
// group needs an element below it, a hatch a boundary member.
bool isEmptyGroup(C_geometric *element)
{
    switch (element->type()) {
    case typeGroup:
        return static_cast<C_group *>(element)->holdsOnlyGroups();
    case typeHatch:
    case typeSecondHatch:
        return static_cast<C_group *>(element)->isEmpty();
    default:
        return false;
    }
}

// A hatch bounds its area with curves. A dimension among its members, which only a damaged file
// holds, is left out: every line of the hatch would measure the dimension's text again.
bool isOutOfPlace(C_geometric *element, C_group &group)
{
    const int holder = group.type();
    return element->type() == typeDimension && (holder == typeHatch || holder == typeSecondHatch);
}

// Reads one element record after its type byte and links the element; false when the record was
// damaged.
bool readElement(C_geometric *element, C_group &group, C_instream &in, C_address_map &map)
{
    if (!element->retrieve(in, map)) {
        map.retire(element);
        map.noteDamage();
        return false;
    }
    countElementRead();
    element = convertRead(element, group, map);
    if (isDroppedOnReading(element) || isOutOfPlace(element, group)) {
        map.retire(element);
        map.noteDropped();
    } else {
        element->link(&group);
    }
    return true;
}

// A damaged file can give an element a partner that does not name it back, or the element
// itself; such a relation would outlive its partner, so the pair is dropped on both sides, and
// what either side took through it (a dimension's measured element) goes with it.
void dropOneSidedRelations(C_geometric *element)
{
    std::vector<std::pair<int16_t, C_geometric *>> strays;
    C_assoc_iterator it(std::as_const(*element).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data))
        if (partner == element || !namesBack(partner, code, element))
            strays.emplace_back(code, partner);
    // Only the stray pair goes: a relation of another code to the same partner that both name
    // stays, and with it what the element resolved through it (a dimension's measured element).
    for (const auto &[strayCode, stray] : strays) {
        element->getRelations().removeEntry(strayCode, stray);
        stray->getRelations().removeEntry(static_cast<int16_t>(-strayCode), element);
        element->replaceReference(strayCode, stray, nullptr, nullptr);
        stray->replaceReference(static_cast<int16_t>(-strayCode), element, nullptr, nullptr);
    }
    if (C_geometric *attached = element->getAttached())
        dropOneSidedRelations(attached);
    if (C_group *group = element->asGroup()) {
        C_group_iterator members(group);
        while (C_geometric *member = members.next())
            dropOneSidedRelations(member);
    }
}

T_list_end readRecords(C_group &group, C_instream &in, C_address_map &map)
{
    for (;;) {
        const int typeCode = scanToRecord(in);
        if (typeCode < 0)
            return T_list_end::endOfStream;
        if (typeCode == groupEndRecord)
            return T_list_end::endRecord;
        C_geometric *element = createElement(typeCode);
        if (!element || !readElement(element, group, in, map) || map.isDamaged())
            return T_list_end::stopped;
    }
}

} // namespace

bool isDroppedOnReading(C_geometric *element)
{
    return element->isInvalid() || isEmptyGroup(element);
}

bool registerElementType(int typeCode, T_element_maker maker)
{
    if (!maker || !isTableCode(typeCode) || isFramingCode(typeCode))
        return false;
    C_element_class &entry = classes()[typeCode];
    if (entry.make)
        return false;
    entry.make = maker;
    return true;
}

bool registerReadConversion(int typeCode, T_read_conversion convert)
{
    if (!convert || !isTableCode(typeCode))
        return false;
    C_element_class &entry = classes()[typeCode];
    if (!entry.make || entry.convert)
        return false;
    entry.convert = convert;
    return true;
}

C_geometric *createElement(int typeCode)
{
    if (!isTableCode(typeCode))
        return nullptr;
    T_element_maker make = classes()[typeCode].make;
    return make ? make() : nullptr;
}

namespace {

T_segment_maker segmentMaker = nullptr;

} // namespace

void registerSegmentMaker(T_segment_maker maker)
{
    segmentMaker = maker;
}

C_geometric *createSegment(const C_point &from, const C_point &to)
{
    return segmentMaker ? segmentMaker(from, to) : nullptr;
}

void registerDatabaseElements()
{
    registerElementType(C_group::typeCode, makeElement<C_group>);
    registerPlaneElement();
}

int scanToRecord(C_instream &in)
{
    int run = 0;
    unsigned char byte;
    while (in.read(&byte, 1, 0)) {
        if (byte == markerByte)
            ++run;
        else if (run >= markerRunLength)
            return byte;
        else
            run = 0;
    }
    return -1;
}

T_list_end readMemberList(C_group &group, C_instream &in, C_address_map &map)
{
    if (listDepth == maxListDepth) {
        map.noteDamage();
        return T_list_end::stopped;
    }
    ++listDepth;
    const T_list_end end = readRecords(group, in, map);
    --listDepth;
    return end;
}

int readMembers(C_group &group, C_instream &in, C_address_map &map)
{
    return readMemberList(group, in, map) == T_list_end::stopped ? 0 : 1;
}

void resolveReferences(C_group &group, C_address_map &map, int version)
{
    map.destroyRetired();
    if (version < firstVersionWithReferences)
        group.clearOrigin(map);
    else
        group.remapReferences(map);
    dropOneSidedRelations(&group);
}

C_curve_export_state &curveExportState()
{
    static C_curve_export_state state;
    return state;
}

void startElementCount()
{
    elementsCounted = 0;
    countingElements = true;
}

int elementReadCount()
{
    return elementsCounted;
}
