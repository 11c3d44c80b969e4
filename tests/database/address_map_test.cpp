/*
 * Checks how drawing elements are written as marker-framed records, read back through a table of
 * type codes, and joined again by ids or addresses. Most tests build a small group tree from
 * labelled test elements, write it to a file inside a save-id scope, read the bytes into a new
 * root and compare the trees as short text. Reading fills an address map, and relations are joined
 * afterwards in a separate step, since a record may name an element that comes later. The copy
 * tests use the same map with the originals' addresses as keys. The factory table, output mode,
 * read version and list of destroyed labels are shared state.
 */
#include "database/address_map.h"

#include "database/database.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "database/type_codes.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Type codes of the test classes; the program registers none of them.
constexpr int lineCode = 111;
// Elements of this code call themselves invalid, so a save skips and counts them, and a read drops
// them from the group while the map keeps them until the references are resolved.
constexpr int invalidCode = 113;
// Has a read conversion: in a plain group an element of this code is replaced by a line, in an
// area it stays as it is.
constexpr int oldCode = 114;
constexpr int areaCode = 116;

// An element that stores itself: its name is its label and its payload is its layer. In the
// curve exports it writes one line with its label ("in" added inside a 3D group), in the
// translator file one record line with its record number.
class C_stored_element : public C_geometric
{
public:
    int code;
    int layer;
    // With the save-inactive-layers setting at 0, an element where this is false is left out of
    // the records.
    bool editable = true;
    // The translator export skips such an element, and gives it no record number, unless the
    // auxiliary option is on.
    bool auxiliary = false;

    explicit C_stored_element(int code = lineCode, const char *label = "", int layer = 0)
        : code(code), layer(layer)
    {
        setName(label);
    }
    C_stored_element(C_stored_element &source, C_address_map &map)
        : C_geometric(source, map), code(source.code), layer(source.layer),
          editable(source.editable)
    {
    }
    // Notes the label at destruction, so a test can tell which elements are gone without touching
    // freed memory.
    ~C_stored_element() override { destroyed().push_back(getNameText()); }

    // One list for the whole process; it outlives the tests, so SetUp and the replacement test
    // clear it before they rely on its contents.
    static std::vector<std::string> &destroyed()
    {
        static std::vector<std::string> labels;
        return labels;
    }

    int type() override { return code; }
    // The box follows from the layer, so a group's box shows which members it covers: layer 2
    // gives x from 2 to 3, layer 3 gives 3 to 4, both together 2 to 4.
    void getBox(C_box &out) override { out = C_box(layer, 0, layer + 1, 1); }
    bool isInvalid() override { return code == invalidCode; }
    bool isOnEditableLayer() override { return editable; }
    bool isAuxiliary() override { return auxiliary; }
    void draw(C_display *, T_drawmode) override {}
    bool isOnLayer(int onLayer) override { return onLayer == layer; }
    int getLayer() override { return layer; }
    int liesOnLayer(int onLayer) override { return onLayer == layer; }
    void moveLayer(int from, int to) override
    {
        if (layer == from)
            layer = to;
    }
    C_geometric *copyWithMap(C_address_map &map) override
    {
        return new C_stored_element(*this, map);
    }

    // The output mode picks the format. Only the last branch writes a record that retrieve can
    // read: the common header, then the layer as 32 bits. The two export branches write plain text
    // lines.
    void store(C_outstream &out) override
    {
        const T_output_mode mode = settings().getOutputMode();
        if (isThreeDOutputMode(mode)) {
            const std::string text =
                getNameText() + std::string(curveExportState().insideGroup ? " in" : "");
            out.writeLine(text.c_str(), 0);
        } else if (isTranslatorOutputMode(mode)) {
            // The counter is raised after its value is taken, so the line carries the number that
            // was next and the following element gets one more.
            out.writeLine(ringSprintf("@test %d", translatorState().recordCounter++), 0);
        } else {
            storeHeader(out, code);
            out.writeInt32(layer);
        }
    }
    // Must read in the order in which store writes. The layer goes through a local, so a record
    // cut before its end returns false and leaves the layer as it was.
    bool retrieve(C_instream &in, C_address_map &map) override
    {
        int stored = 0;
        if (!retrieveHeader(in, map) || !in.readInt32(stored))
            return false;
        layer = stored;
        return true;
    }
};

// A group-type class other than the plain group, as hatches and filled areas are.
class C_area : public C_group
{
public:
    int type() override { return areaCode; }
    // The header carries areaCode, so the factory makes an area again on reading; the rest of the
    // record is the same as for other groups.
    void store(C_outstream &out) override
    {
        storeHeader(out, areaCode);
        storeMembers(out);
    }
    // The header has to be consumed first, because the members start right behind it; if it fails,
    // the members are not tried and the record counts as failed.
    bool retrieve(C_instream &in, C_address_map &map) override
    {
        return retrieveHeader(in, map) && restoreMembers(in, map);
    }
};

// A factory function takes no arguments, so the code is a template parameter and each code gets a
// function of its own.
template <int Code> C_geometric *makeStored()
{
    return new C_stored_element(Code);
}

// The old kind is read as a line, but only into plain groups.
C_geometric *convertOld(C_geometric *element, C_group &receiver)
{
    // Null means no replacement: the element read stays in the receiver, as Q does in area P of
    // the replacement test.
    if (receiver.type() != C_group::typeCode)
        return nullptr;
    // The added apostrophe tells the replacement from the element read: "O" becomes "O'".
    const std::string label = element->getNameText() + std::string("'");
    return new C_stored_element(lineCode, label.c_str());
}

// Runs before each fixture test. A code already taken is refused, so repeated calls change nothing
// and the answers can be ignored. The conversion comes last because it is refused for a code
// without a class.
void registerTestTypes()
{
    registerElementType(lineCode, makeStored<lineCode>);
    registerElementType(invalidCode, makeStored<invalidCode>);
    registerElementType(oldCode, makeStored<oldCode>);
    registerElementType(areaCode, makeElement<C_area>);
    registerReadConversion(oldCode, convertOld);
}

// Links the new element behind the members already there, so the order of the calls is the order
// that shape shows. The pointer returned is for further set-up; the tests do not delete it.
C_stored_element *line(C_group &group, const char *label, int layer = 0)
{
    auto *element = new C_stored_element(lineCode, label, layer);
    element->link(&group);
    return element;
}

// Makes a plain group unless another class is named, and returns the exact type, so that calls can
// be nested: line(*group(drawing, "G"), "B") puts B into a new G.
template <class T = C_group> T *group(C_group &parent, const char *name)
{
    auto *made = new T;
    made->setName(name);
    made->link(&parent);
    return made;
}

// The members as "A,G(B,H(C)),D": every member by its name, groups of any kind with their
// members in parentheses.
std::string shape(const C_group &group)
{
    std::string text;
    C_group_iterator members(&group);
    while (C_geometric *member = members.next()) {
        if (!text.empty())
            text += ',';
        text += member->getNameText();
        // The cast also matches areas and other classes derived from the group. A group without
        // members still gets its parentheses, as in "K()".
        if (auto *inner = dynamic_cast<C_group *>(member))
            text += '(' + shape(*inner) + ')';
    }
    return text;
}

// The labels of the element's relations as "code:partner", newest first.
std::string partners(C_geometric *element)
{
    // The far end of a relation shows the negated code: after a->relate(3, b), A gives "3:B" and B
    // gives "-3:A".
    std::string text;
    C_assoc_iterator it(element->getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data))
        text += (text.empty() ? "" : ",") + std::to_string(code) + ':' + partner->getNameText();
    return text;
}

// Looks at direct members only and returns the first of that name, or null. A member deeper down
// is reached by a second call on its group.
C_geometric *memberNamed(const C_group &group, const char *name)
{
    C_group_iterator members(&group);
    while (C_geometric *member = members.next())
        if (member->getName() == name)
            return member;
    return nullptr;
}

// Four marker bytes and the end code 0xAA, which is 170, one of the codes the factory refuses to
// register.
const std::string groupEnd = "\xCC\xCC\xCC\xCC\xAA";

// The code takes a single byte after the four markers, so it must fit into 0 to 255.
std::string recordOpening(int typeCode)
{
    return std::string(4, '\xCC') + static_cast<char>(typeCode);
}

// What one read of an element stream left.
struct C_read
{
    // Held by pointer, so the root stays at its address when the result is handed on, which the
    // members linked to it depend on.
    std::unique_ptr<C_group> root = std::make_unique<C_group>();
    // Neither of the answers the tests expect, 1 for a normal end and 0 for a stop, so an answer
    // that was not set shows up.
    int answer = -1;
    bool damaged = false;
};

class ElementStreamTest : public TempInstallation
{
protected:
    // The base class goes first. The read version is set again for each test, because read and
    // some tests change it.
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerTestTypes();
        setReadVersion(902);
        C_stored_element::destroyed().clear();
    }

    std::string path(const char *name) const { return (root / name).string(); }

    // The bytes that write puts into a fresh stream.
    template <class F> std::string written(F write)
    {
        const std::string file = path("written");
        {
            // The inner block ends the stream's life before the file is opened for reading, so the
            // bytes are complete.
            int status = 0;
            C_outstream out(file.c_str(), status);
            EXPECT_EQ(status, 0);
            write(out);
        }
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string stored(C_geometric &element)
    {
        return written([&](C_outstream &out) { element.store(out); });
    }
    std::string membersOf(C_group &group)
    {
        // Writes only the records of the members, without a record for the group itself, which is
        // the form readMembers expects.
        return written([&](C_outstream &out) { group.storeMemberRecords(out); });
    }

    // Reads the bytes as the members of a new root group and resolves them.
    C_read read(const std::string &bytes, int version = 902)
    {
        const std::string file = path("read");
        // The temporary stream closes the file at the end of this statement, before the input
        // stream opens it.
        std::ofstream(file, std::ios::binary) << bytes;
        setReadVersion(version);
        C_read result;
        int status = 0;
        C_instream in(file.c_str(), status);
        EXPECT_EQ(status, 0);
        C_address_map map;
        result.answer = readMembers(*result.root, in, map);
        // Copied out because the map ends with this function.
        result.damaged = map.isDamaged();
        // Has to wait until all members are read: a relation may name an element further on, and
        // only now does the map know every id read.
        resolveReferences(*result.root, map, version);
        return result;
    }
};

// The factory table.

TEST_F(ElementStreamTest, TheFactoryMakesRegisteredClassesAndRefusesTheRest)
{
    std::unique_ptr<C_geometric> group(createElement(typeGroup));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->type(), typeGroup);
    EXPECT_NE(dynamic_cast<C_group *>(group.get()), nullptr);
    std::unique_ptr<C_geometric> plane(createElement(typeFilledArea));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->type(), typeFilledArea);
    std::unique_ptr<C_geometric> test(createElement(lineCode));
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->type(), lineCode);

    // Codes without a class, including values outside a byte such as -1 and 256, must answer null
    // instead of reaching past the table.
    for (int code : {-1, 0, 10, 20, 25, 37, 200, 255, 256})
        EXPECT_EQ(createElement(code), nullptr) << code;
    // Framing codes can never become element types.
    for (int code : {-1, 0, 5, 6, 10, 29, 30, 170, 256})
        EXPECT_FALSE(registerElementType(code, makeStored<lineCode>)) << code;
    EXPECT_FALSE(registerElementType(lineCode, makeStored<lineCode>)) << "taken";
    EXPECT_FALSE(registerElementType(typeGroup, makeStored<lineCode>)) << "taken";
    EXPECT_FALSE(registerElementType(201, nullptr));
    // Nothing here takes this registration back, so a later test must not count on 201 being free.
    EXPECT_TRUE(registerElementType(201, makeStored<201>));

    // 202 has no class, oldCode got its conversion in SetUp, and a null function is refused even
    // for a known code.
    EXPECT_FALSE(registerReadConversion(202, convertOld)) << "no class";
    EXPECT_FALSE(registerReadConversion(oldCode, convertOld)) << "has one";
    EXPECT_FALSE(registerReadConversion(lineCode, nullptr));
}

// Keys within the reserved room and beyond it answer alike.
TEST(AddressMapTest, EveryKeyLeadsToItsFirstElement)
{
    // With room 10 key 5 lies inside and key 1014 beyond it, with 2000 both lie inside, and with 0
    // nothing is reserved.
    for (const uint32_t room : {0u, 10u, 2000u}) {
        SCOPED_TRACE(room);
        C_address_map map;
        map.reserveKeys(room);
        // Made-up addresses: the map may store and return these pointers but must not follow them.
        auto *a = reinterpret_cast<C_geometric *>(uintptr_t{0x1000});
        auto *b = reinterpret_cast<C_geometric *>(uintptr_t{0x2000});
        map.enter(5, a);
        map.enter(5 + 1009, b);
        // The second entry under key 5 is ignored, so the find below still gives a, and the
        // repeated key does not count as damage.
        map.enter(5, b);
        EXPECT_EQ(map.find(5), a);
        EXPECT_EQ(map.find(5 + 1009), b);
        EXPECT_EQ(map.find(6), nullptr);
        EXPECT_EQ(map.find(1013), nullptr);
        EXPECT_EQ(map.find(0), nullptr);
        EXPECT_FALSE(map.isDamaged());
    }
}

TEST(SaveIdsTest, IdsCountFromOneForEachSave)
{
    EXPECT_EQ(currentSaveIds(), nullptr);
    // Both addresses have the same low 32 bits, 0x00001000, so a numbering that cut them to 32
    // bits would give a and b one id.
    const auto *a = reinterpret_cast<const C_geometric *>(uintptr_t{0x7f0000001000});
    const auto *b = reinterpret_cast<const C_geometric *>(uintptr_t{0x100001000});
    {
        C_save_ids_scope save;
        C_save_ids *ids = currentSaveIds();
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(ids->idOf(b), 1u);
        // Null has the fixed id 0 and uses up no number: a, asked for next, gets 2.
        EXPECT_EQ(ids->idOf(nullptr), 0u);
        EXPECT_EQ(ids->idOf(a), 2u);
        EXPECT_EQ(ids->idOf(b), 1u);
        {
            // An inner scope counts from one again and hides the outer one; when it ends, the
            // outer numbering is current again with its ids unchanged.
            C_save_ids_scope inner;
            EXPECT_EQ(currentSaveIds()->idOf(a), 1u);
        }
        EXPECT_EQ(currentSaveIds(), ids);
    }
    EXPECT_EQ(currentSaveIds(), nullptr);
}

// An element destroyed during the save gives up its number: one made at its address next (as a
// save's temporaries are) is numbered anew, and the others keep theirs through a regrowth.
TEST(SaveIdsTest, ADestroyedElementsAddressIsNumberedAnew)
{
    const auto *a = reinterpret_cast<const C_geometric *>(uintptr_t{0x7f0000001000});
    const auto *b = reinterpret_cast<const C_geometric *>(uintptr_t{0x7f0000001010});
    C_save_ids_scope save;
    C_save_ids *ids = currentSaveIds();
    EXPECT_EQ(ids->idOf(a), 1u);
    EXPECT_EQ(ids->idOf(b), 2u);
    // The freed number 1 is not handed out again: the same address gets 3, the next one after b's
    // 2, so records already written under 1 cannot be mistaken for the new element.
    ids->forget(a);
    EXPECT_EQ(ids->idOf(b), 2u);
    EXPECT_EQ(ids->idOf(a), 3u);
    // Two thousand further addresses make the table grow; a and b must still be found afterwards
    // under 3 and 2.
    for (uintptr_t i = 1; i <= 2000; ++i)
        ids->idOf(reinterpret_cast<const C_geometric *>(0x20000 + i * 160));
    EXPECT_EQ(ids->idOf(a), 3u);
    EXPECT_EQ(ids->idOf(b), 2u);
}

// Many elements, whose addresses share their low bits or lie a megabyte apart, keep the ids of
// their first asking while the numbering grows, with room reserved and without.
TEST(SaveIdsTest, IdsStayWhileTheNumberingGrows)
{
    std::vector<const C_geometric *> elements;
    for (uintptr_t i = 1; i <= 3000; ++i) {
        // Every third address is a multiple of a megabyte above the base, starting at three, while
        // the others stay within 480000 bytes of it. No two coincide, so the expected id is simply
        // the index plus one.
        const uintptr_t spacing = i % 3 == 0 ? uintptr_t{1} << 20 : 160;
        elements.push_back(reinterpret_cast<const C_geometric *>(0x10000 + i * spacing));
    }
    for (const uint32_t expected : {0u, 3000u}) {
        SCOPED_TRACE(expected);
        C_save_ids_scope save(expected);
        C_save_ids *ids = currentSaveIds();
        for (std::size_t i = 0; i < elements.size(); ++i)
            ASSERT_EQ(ids->idOf(elements[i]), i + 1);
        // Asks again backwards once the table has its final size; an entry lost while growing
        // would get a new number here.
        for (std::size_t i = elements.size(); i-- > 0;)
            ASSERT_EQ(ids->idOf(elements[i]), i + 1);
    }
}

// Elements forgotten and others kept under the same few ids, as the undo history does when it
// reads the records of an edit back again and again, never fill the table: each kept element
// keeps its id and a lookup still ends.
TEST(SaveIdsTest, ElementsForgottenAndKeptAgainNeverFillTheTable)
{
    C_save_ids ids;
    const auto *stays = reinterpret_cast<const C_geometric *>(uintptr_t{0x7f0000000010});
    ids.keep(stays, 1);
    // Twenty thousand different addresses pass through while at most two are held at once. If
    // forgotten places were not used again, they would pile up until a lookup found no free place
    // to stop at.
    for (uintptr_t round = 0; round < 20000; ++round) {
        const auto *element = reinterpret_cast<const C_geometric *>(0x100000 + round * 48);
        // The ids run 2, 3, 4, 5, 6 and start over, so the highest id ever kept is 6, however many
        // rounds there are.
        ids.keep(element, 2 + round % 5);
        ASSERT_EQ(ids.idOf(element), 2 + round % 5);
        ids.forget(element);
    }
    EXPECT_EQ(ids.idOf(stays), 1u);
    EXPECT_EQ(ids.highest(), 6u);
}

// Writing and reading the stream.

TEST_F(ElementStreamTest, NestedGroupsComeBackInTheirOrderWithoutGroupsOfOnlyGroups)
{
    // The ids in the records come from this scope, so it must be open before anything is stored.
    C_save_ids_scope save;
    C_group drawing;
    line(drawing, "A", 1);
    C_group *g = group(drawing, "G");
    line(*g, "B", 2);
    // Two nested groups without an element anywhere below them; neither may leave a record.
    group(*group(*g, "OnlyGroups"), "Inner");
    line(*group(*g, "H"), "C", 3);
    group(drawing, "Empty");
    line(drawing, "D", 4);

    const std::string bytes = membersOf(drawing);
    EXPECT_EQ(bytes.find("Empty"), std::string::npos);
    EXPECT_EQ(bytes.find("OnlyGroups"), std::string::npos);
    EXPECT_EQ(bytes.find("Inner"), std::string::npos);
    startElementCount();
    const C_read result = read(bytes);
    EXPECT_EQ(result.answer, 1);
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(shape(*result.root), "A,G(B,H(C)),D");
    // The groups count as well: A, G, B, H, C and D make six.
    EXPECT_EQ(elementReadCount(), 6);
    auto *d = dynamic_cast<C_stored_element *>(memberNamed(*result.root, "D"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->layer, 4);
    C_box box;
    memberNamed(*result.root, "G")->getBox(box);
    // B on layer 2 covers x from 2 to 3 and C on layer 3, inside H, covers 3 to 4, so the box of G
    // takes in its nested group.
    EXPECT_EQ(box, C_box(2, 0, 4, 1));
}

TEST_F(ElementStreamTest, AStoredBoxOutOfRangeIsRepaired)
{
    C_save_ids_scope save;
    // An area, since a plain group that reads back empty is not kept.
    C_area g;
    g.setName("G");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Writes the header as usual and then the four box values by hand, in the order min x, min y,
    // max x, max y, so that values no real box would have get into the record.
    const std::string record = written([&](C_outstream &out) {
        g.storeHeader(out, areaCode);
        for (double value : {nan, 5.0, 1e39, 7.0})
            out.writeDouble(value);
    });
    const C_read result = read(record + groupEnd);
    auto *read = static_cast<C_group *>(memberNamed(*result.root, "G"));
    ASSERT_NE(read, nullptr);
    const C_box box = read->getStoredBox();
    // The NaN comes back as 0 and 1e39, which is more than a 32-bit float can hold, as 0.1; the
    // usable values 5 and 7 are kept.
    EXPECT_EQ(box.min.x, 0.0);
    EXPECT_EQ(box.min.y, 5.0);
    EXPECT_EQ(box.max.x, 0.1);
    EXPECT_EQ(box.max.y, 7.0);
}

// Relations always; the attached element where the records carry its id. The attached element
// comes first, outside the member list, as the drawing file holds it.
TEST_F(ElementStreamTest, RelationsAndAttachedElementsAreResolvedThroughTheIds)
{
    struct Case
    {
        T_output_mode outputMode;
        int version;
        bool attached;
    };
    // Needed for the element "lost": only with this setting at 0 is an element that is not
    // editable left out.
    settings().setSaveInactiveLayers(0);
    for (const Case c :
         {Case{T_output_mode::drawing, 902, true}, Case{T_output_mode::titleBlock, 459, false}}) {
        SCOPED_TRACE(c.outputMode);
        settings().setOutputMode(c.outputMode);
        C_save_ids_scope save;
        C_group drawing;
        C_stored_element *a = line(drawing, "A");
        C_stored_element *b = line(*group(drawing, "G"), "B");
        C_stored_element *lost = line(drawing, "lost");
        auto data = std::make_shared<C_relation_data>(C_relation_data{1, 2, 3});
        a->relate(3, b, data);
        a->relate(4, lost);
        a->setAttached(std::make_unique<C_stored_element>(lineCode, "X"));
        lost->editable = false; // not written, so its id leads nowhere
        // X is written ahead of the members and by itself, so that its id is already in the map
        // when A is resolved.
        std::string bytes = stored(*a->getAttached());
        bytes += membersOf(drawing);

        const std::string file = path("read");
        std::ofstream(file, std::ios::binary) << bytes;
        setReadVersion(c.version);
        int status = 0;
        C_instream in(file.c_str(), status);
        C_address_map map;
        C_group loaded;
        // Read by hand instead of through readMembers, which would link X into the loaded group as
        // a member.
        std::unique_ptr<C_geometric> attached(createElement(scanToRecord(in)));
        ASSERT_TRUE(attached->retrieve(in, map));
        EXPECT_EQ(readMembers(loaded, in, map), 1);
        resolveReferences(loaded, map, c.version);

        EXPECT_EQ(shape(loaded), "A,G(B)");
        C_geometric *readA = memberNamed(loaded, "A");
        auto *readG = static_cast<C_group *>(memberNamed(loaded, "G"));
        C_geometric *readB = memberNamed(*readG, "B");
        // The relation 4 to "lost" has vanished, since its id is not in the map, while the
        // relation 3 survives with its data.
        EXPECT_EQ(partners(readA), "3:B");
        EXPECT_EQ(partners(readB), "-3:A");
        C_assoc_iterator it(readA->getRelations());
        int16_t code;
        C_geometric *partner;
        C_relation_data *readData;
        ASSERT_TRUE(it.next(code, partner, readData));
        ASSERT_NE(readData, nullptr);
        EXPECT_EQ(*readData, (C_relation_data{1, 2, 3}));
        // Where the records carry the id, A takes over the very object read first, so the local
        // pointer must let go of it, or X would be deleted twice. In the other case the local
        // pointer still owns X and destroys it.
        if (c.attached) {
            ASSERT_EQ(readA->getAttached(), attached.get());
            attached.release(); // A owns it now
            EXPECT_EQ(readA->getAttached()->getName(), "X");
        } else {
            EXPECT_EQ(readA->getAttached(), nullptr);
        }
    }
}

// The map leads to what was read, not to what replaced it; the elements left out live until the
// references are resolved and take their relations with them.
TEST_F(ElementStreamTest, ReplacedAndInvalidElementsAreLeftOutAndDestroyedAfterTheResolution)
{
    // Without room reserved for the ids and with it.
    for (const uint32_t room : {0u, 100u}) {
        SCOPED_TRACE(room);
        // The previous round destroyed its own elements when it ended, and their labels must not
        // count in this one.
        C_stored_element::destroyed().clear();
        C_save_ids_scope save;
        C_group drawing;
        C_stored_element *old = line(drawing, "O");
        // The code is changed after linking, so the record is written with the old type and the
        // conversion takes place on reading.
        old->code = oldCode;
        C_stored_element *invalid = line(drawing, "I");
        invalid->code = invalidCode;
        C_stored_element *b = line(drawing, "B");
        b->relate(2, old);
        b->relate(5, invalid);
        // The same old type inside an area: the conversion declines there, so Q must come back
        // unchanged.
        line(*group<C_area>(drawing, "P"), "Q")->code = oldCode;
        // A save leaves the invalid element out and counts it; a file written elsewhere may hold
        // it, here after the others.
        clearSkippedMembers();
        const std::string saved = membersOf(drawing);
        EXPECT_EQ(invalidMembersOnWrite(), 1);
        clearSkippedMembers();
        const std::string bytes = saved + stored(*invalid);

        const std::string file = path("read");
        std::ofstream(file, std::ios::binary) << bytes;
        int status = 0;
        C_instream in(file.c_str(), status);
        C_address_map map;
        map.reserveKeys(room);
        C_group loaded;
        EXPECT_EQ(readMembers(loaded, in, map), 1);
        EXPECT_EQ(shape(loaded), "O',B,P(Q)");
        EXPECT_EQ(map.droppedCount(), 1) << "only the invalid one; the replaced one is not lost";
        // The save scope is still open, so idOf gives the number that was written into the record,
        // and the map leads from it to the element read, not to O'.
        C_geometric *readOld = map.find(currentSaveIds()->idOf(old));
        ASSERT_NE(readOld, nullptr);
        EXPECT_EQ(readOld->type(), oldCode);
        EXPECT_FALSE(readOld->isLinked());
        EXPECT_EQ(map.find(currentSaveIds()->idOf(invalid))->getName(), "I");
        // The two elements left out must still exist at this point, because the relations of B
        // refer to their ids.
        EXPECT_TRUE(C_stored_element::destroyed().empty());

        resolveReferences(loaded, map, 902);
        std::vector<std::string> destroyed = C_stored_element::destroyed();
        // Sorted because the test does not fix the order in which the two are destroyed.
        std::sort(destroyed.begin(), destroyed.end());
        EXPECT_EQ(destroyed, (std::vector<std::string>{"I", "O"}));
        EXPECT_EQ(map.find(currentSaveIds()->idOf(old)), nullptr);
        // Both relations of B led to elements that are now gone, so none may remain.
        EXPECT_EQ(partners(memberNamed(loaded, "B")), "");
        EXPECT_EQ(memberNamed(loaded, "O'")->type(), lineCode);
    }
}

TEST_F(ElementStreamTest, ARecordStartsAfterAtLeastFourMarkerBytes)
{
    C_save_ids_scope save;
    C_stored_element a(lineCode, "A");
    C_stored_element b(lineCode, "B");
    const std::string recordA = stored(a);
    const std::string recordB = stored(b);
    struct Case
    {
        const char *name;
        std::string between;
        std::string before; // what B's record is given in front
    };
    // The second case has the byte 0x6F, which is lineCode, after three markers: a reader content
    // with three would start a false record there. In the third, B has five markers, and the extra
    // one must not be taken for its type.
    const Case cases[] = {
        {"garbage", std::string("xyz\0\xCC\xCC\x01", 7), ""},
        {"three markers and a type", std::string("\xCC\xCC\xCC\x6F\x00\x00\x00\x09", 8), ""},
        {"five markers", "", "\xCC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const C_read result = read(recordA + c.between + c.before + recordB);
        EXPECT_EQ(result.answer, 1);
        EXPECT_FALSE(result.damaged);
        EXPECT_EQ(shape(*result.root), "A,B");
    }
}

// Reading stops at the damage, keeps every element before it and says so; damage inside a group
// stops the readers above it as well.
TEST_F(ElementStreamTest, DamageStopsTheReadingAndKeepsWhatCameBefore)
{
    C_save_ids_scope save;
    C_stored_element a(lineCode, "A");
    C_stored_element b(lineCode, "B");
    C_stored_element c(lineCode, "C");
    C_stored_element d(lineCode, "D");
    C_group g;
    g.setName("G");
    // The start of a group record, header and box, with neither members nor end mark, so each case
    // can choose what follows it.
    const std::string opening = written([&](C_outstream &out) {
        g.storeHeader(out, typeGroup);
        for (double value : {0.0, 0.0, 1.0, 1.0})
            out.writeDouble(value);
    });
    // A header whose relation data length is negative.
    const std::string broken = recordOpening(lineCode) + std::string("\x00\x00\x00\x07\x00\x00\x00\x00"
                                                              "\x00\x01\x00\x00\x00\x01\xFF\xFF",
                                                              16);
    struct Case
    {
        const char *name;
        std::string bytes;
        const char *shape;
        int answer;
        bool damaged;
    };
    // A refused type at the top only stops the reading with answer 0. The same inside a group also
    // sets the damage flag, as does a record that cannot be read or a group whose end is missing.
    const Case cases[] = {
        {"refused type at the top", stored(a) + recordOpening(25) + stored(b), "A", 0, false},
        {"refused types", stored(a) + recordOpening(10) + recordOpening(20) + recordOpening(29), "A", 0, false},
        {"refused type in a group",
         stored(a) + opening + stored(b) + recordOpening(25) + stored(c) + groupEnd + stored(d),
         "A,G(B)", 0, true},
        {"damaged record", stored(a) + broken + stored(b), "A", 0, true},
        {"damaged record in a group", stored(a) + opening + stored(b) + broken + groupEnd,
         "A,G(B)", 0, true},
        {"group without its end", stored(a) + opening + stored(b), "A,G(B)", 0, true},
        {"groups nested too deep", stored(a) + [&] {
             // A hundred times more openings than the 1000 levels that are read, so a reader
             // without a limit on its recursion would risk running out of stack.
             std::string nested;
             for (int i = 0; i < 100000; ++i)
                 nested += opening;
             return nested;
         }(), nullptr, 0, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const C_read result = read(k.bytes);
        if (k.shape) {
            EXPECT_EQ(shape(*result.root), k.shape);
        } else { // the root and A: the 1000 groups read, holding nothing, are not kept
            EXPECT_EQ(result.root->countElements(), 1 + 1);
        }
        EXPECT_EQ(result.answer, k.answer);
        EXPECT_EQ(result.damaged, k.damaged);
    }
}

// Cut after every byte: the elements read are always the ones before the cut; a cut between
// records is a normal end, a cut inside a record is damage.
TEST_F(ElementStreamTest, ACutStreamKeepsEveryElementBeforeTheCut)
{
    C_save_ids_scope save;
    C_group drawing;
    C_stored_element *a = line(drawing, "A");
    C_group *g = group(drawing, "G");
    line(*g, "B");
    line(*group(*g, "H"), "C");
    C_stored_element *d = line(drawing, "D");
    a->relate(1, d);
    // Stored one by one, not through membersOf, so that the length of each record gives the exact
    // place where the next begins.
    const std::string records[] = {stored(*a), stored(*g), stored(*d)};
    // Entry n is the tree after n complete records, so the entry for the record being cut is what
    // must at least be there.
    const char *shapes[] = {"", "A", "A,G(B,H(C))", "A,G(B,H(C)),D"};
    const std::string bytes = records[0] + records[1] + records[2];

    std::size_t start = 0;
    for (int record = 0; record < 3; ++record) {
        const std::size_t end = start + records[record].size();
        for (std::size_t cut = start; cut < end; ++cut) {
            SCOPED_TRACE(cut);
            const C_read result = read(bytes.substr(0, cut));
            const std::string got = shape(*result.root);
            const std::string before = shapes[record];
            // Compared as a beginning only: a cut inside G may leave more than "A", for example a
            // G with some of its members.
            EXPECT_EQ(got.substr(0, before.size()), before);
            // A record counts as begun after its four markers and its type byte. With up to four
            // bytes of it the stream just ends; from the fifth on the cut is damage.
            EXPECT_EQ(result.damaged, cut >= start + 5);
            if (cut < start + 5) {
                EXPECT_EQ(got, before);
            }
        }
        start = end;
    }
    const C_read whole = read(bytes);
    EXPECT_EQ(shape(*whole.root), shapes[3]);
    EXPECT_EQ(whole.answer, 1);
    EXPECT_FALSE(whole.damaged);
    EXPECT_EQ(partners(memberNamed(*whole.root, "A")), "1:D");
}

// Every byte of a stream of nested groups with relations inverted in turn: whatever comes of it,
// the reading ends and the elements read can be resolved and destroyed.
TEST_F(ElementStreamTest, NoSingleDamagedByteEndsTheProgram)
{
    C_save_ids_scope save;
    C_group drawing;
    C_stored_element *a = line(drawing, "A");
    C_group *g = group(drawing, "G");
    C_stored_element *b = line(*g, "B");
    line(*group<C_area>(*g, "P"), "C");
    a->relate(1, b, std::make_shared<C_relation_data>(C_relation_data{9, 8}));
    const std::string bytes = membersOf(drawing);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // Inverts all eight bits, so a marker 0xCC becomes 0x33 and every byte surely changes.
        damaged[i] = static_cast<char>(damaged[i] ^ 0xFF);
        const C_read result = read(damaged);
        // Damage may lose elements but must not add any. The read has also resolved the references
        // by now, and its result is destroyed at the end of each round.
        EXPECT_LE(result.root->countElements(), drawing.countElements()) << i;
    }
}

TEST_F(ElementStreamTest, TheMemberFilterFollowsTheEditableLayersOrTheSetting)
{
    C_save_ids_scope save;
    C_group drawing;
    line(drawing, "A");
    line(drawing, "B")->editable = false;
    C_group *g = group(drawing, "G");
    line(*g, "C")->editable = false;
    C_area *p = group<C_area>(drawing, "P");
    line(*p, "E")->editable = false;

    // G is written without its one member, and a group that reads back empty is not kept.
    settings().setSaveInactiveLayers(0);
    // P is missing too. An area is kept even when it reads back empty, so its absence shows that
    // no record was written for it.
    EXPECT_EQ(shape(*read(membersOf(drawing)).root), "A");
    settings().setSaveInactiveLayers(1);
    EXPECT_EQ(shape(*read(membersOf(drawing)).root), "A,B,G(C),P(E)");
}

TEST_F(ElementStreamTest, CurveExportsWriteTheGroupsNamed3DGroupAsCurves)
{
    C_group drawing;
    line(drawing, "A");
    line(*group(drawing, "3D_GROUP"), "B");
    line(*group(drawing, "other"), "C");
    C_group *second = group(drawing, "3D_GROUP");
    line(*second, "D");
    group(drawing, "3D_GROUP"); // holds nothing: not written, not counted

    settings().setOutputMode(T_output_mode::curves);
    // "C 1" and "C 2" open the two curves and "E" closes each. The lone "C" is the element of that
    // label: its group "other" writes no lines of its own.
    EXPECT_EQ(membersOf(drawing), "A\nC 1\nB in\nE\nC\nC 2\nD in\nE\n");
    EXPECT_EQ(curveExportState().groupCounter, 2);
    EXPECT_FALSE(curveExportState().insideGroup);

    settings().setOutputMode(T_output_mode::padded);
    const std::string padded = membersOf(drawing);
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. This mode opens a curve with these eight bytes and writes nothing to close it.
    const std::string curve = std::string("\0\0\0\x18\0\0\0\0", 8);
    EXPECT_EQ(padded, "A\n" + curve + "B in\nC\n" + curve + "D in\n");
}

TEST_F(ElementStreamTest, TranslatorGroupsListTheMembersWritten)
{
    // The record counter and the options are shared state; the numbers expected below hold only
    // from a fresh start.
    resetTranslatorState();
    translatorState().groupOption = true;
    settings().setOutputMode(T_output_mode::dwgTranslator);
    C_group drawing;
    C_group *g = group(drawing, "G");
    // A leftover id that must be replaced by the write, not added to.
    g->getMemberIds() = {99};
    line(*g, "A", 4);
    line(*g, "B")->auxiliary = true;
    line(*g, "C");

    const std::string text = membersOf(drawing);
    // G takes number 1 before its members, so A gets 2 and C gets 3, while B is skipped without
    // using up a number. The line of G still comes after those of its members, since it lists
    // their numbers.
    EXPECT_EQ(g->getMemberIds(), (std::vector<int>{2, 3}));
    EXPECT_NE(text.find("@test 2\n@test 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("@group 1\n"), std::string::npos) << text;
    EXPECT_LT(text.find("@test 3"), text.find("@group 1"));

    translatorState().auxiliaryOption = true;
    // Set back so that the second write numbers from 1 again: G is 1, and with the option on, A, B
    // and C are 2, 3 and 4.
    translatorState().recordCounter = 1;
    membersOf(drawing);
    EXPECT_EQ(g->getMemberIds(), (std::vector<int>{2, 3, 4}));
}

// Copies.

class GroupCopyTest : public ElementStreamTest
{
};

TEST_F(GroupCopyTest, ACopyWithTheMapJoinsRelationsAmongTheCopies)
{
    C_group source;
    source.setName("G");
    C_stored_element *a = line(source, "A");
    C_stored_element *b = line(*group(source, "H"), "B");
    C_stored_element outside(lineCode, "Z");
    a->relate(3, b);
    a->relate(4, &outside);

    // For copies the keys are the addresses of the originals, where reading uses the ids from the
    // records.
    C_address_map map;
    std::unique_ptr<C_geometric> copied(source.copyWithMap(map));
    auto *copy = dynamic_cast<C_group *>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&source)), copy);
    EXPECT_EQ(shape(*copy), "A,H(B)");
    C_geometric *copyA = map.find(reinterpret_cast<uintptr_t>(a));
    C_geometric *copyB = map.find(reinterpret_cast<uintptr_t>(b));
    ASSERT_NE(copyA, nullptr);
    ASSERT_NE(copyB, nullptr);
    EXPECT_EQ(copyA->getGroup(), copy);
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&outside)), nullptr);

    // Joins the relations once the whole tree is copied, since only then can both ends be found in
    // the map. The relation to Z is dropped, because Z lies outside the source and has no copy.
    copy->clearOrigin(map);
    EXPECT_EQ(partners(copyA), "3:B");
    C_assoc_iterator it(copyA->getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    ASSERT_TRUE(it.next(code, partner, data));
    EXPECT_EQ(partner, copyB);
    EXPECT_EQ(partners(copyB), "-3:A");
    // The originals keep both relations, newest first.
    EXPECT_EQ(partners(a), "4:Z,3:B");
    EXPECT_EQ(copyA->getSymbolicPointer(), nullptr);
}

TEST_F(GroupCopyTest, TheLayerCopyKeepsOneLayerAndThePlainGroups)
{
    C_group source;
    source.setName("S");
    C_stored_element *a = line(source, "A", 1);
    line(source, "B", 2);
    C_group *h = group(source, "H");
    C_stored_element *c = line(*h, "C", 1);
    line(*h, "D", 2);
    line(*group(source, "K"), "E", 2);
    line(*group<C_area>(source, "P"), "F", 1);
    a->relate(3, c);
    a->relate(4, memberNamed(source, "B"));

    C_address_map map;
    C_group copy(source, map, 1);
    // B, D and E are on layer 2 and drop out. K stays although it is now empty, and the area P is
    // left out although its member F is on layer 1.
    EXPECT_EQ(shape(copy), "A,H(C),K()");
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&source)), &copy);
    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(memberNamed(source, "B"))), nullptr);
    copy.clearOrigin(map);
    C_geometric *copyA = memberNamed(copy, "A");
    // The relation 4 led to B, which was not copied, so only the one to C is joined.
    EXPECT_EQ(partners(copyA), "3:C");
    EXPECT_EQ(static_cast<C_stored_element *>(copyA)->layer, 1);
    EXPECT_EQ(shape(source), "A,B,H(C,D),K(E),P(F)");
}

TEST_F(GroupCopyTest, CopyLayerAddsCopiesOnTheOtherLayerWithTheDisplayFlag)
{
    C_recording_display display;
    // The display and the current database are global, so the end of the test has to reset them.
    setMainDisplay(&display);
    auto db = std::make_unique<C_database>();
    setCurrentDatabase(db.get());
    C_group &drawing = *db->getRootGroup();
    C_stored_element *a = line(drawing, "A", 1);
    line(drawing, "B", 2);
    C_group *g = group(drawing, "G");
    C_stored_element *c = line(*g, "C", 1);
    line(*g, "D", 2);
    line(*group(drawing, "K"), "E", 2);
    a->relate(3, c);
    // Clears the flag on the four direct members, so that a set flag below can only come from
    // copying.
    C_group_iterator originals(&drawing);
    while (C_geometric *original = originals.next())
        original->setDisplayFlag(false);

    db->copyLayer(1, 3);
    // The copies stand behind the originals. K has nothing on layer 1 and gets no copy here,
    // unlike with the layer copy above.
    EXPECT_EQ(shape(drawing), "A,B,G(C,D),K(E),A,G(C)");
    C_group_iterator members(&drawing);
    // Steps over the four originals and leaves the iterator at the first copy, from which the next
    // lines go on.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(members.next()->hasDisplayFlag());
    auto *copyA = static_cast<C_stored_element *>(members.next());
    auto *copyG = static_cast<C_group *>(members.next());
    auto *copyC = static_cast<C_stored_element *>(memberNamed(*copyG, "C"));
    EXPECT_TRUE(copyA->hasDisplayFlag());
    EXPECT_TRUE(copyG->hasDisplayFlag());
    EXPECT_EQ(copyA->layer, 3);
    EXPECT_EQ(copyC->layer, 3);
    EXPECT_EQ(a->layer, 1);
    EXPECT_EQ(c->layer, 1);
    C_assoc_iterator it(copyA->getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    ASSERT_TRUE(it.next(code, partner, data));
    // The relation leads to the copy of C, although that one lies inside the copied group, and the
    // original A still points to the original C.
    EXPECT_EQ(partner, copyC);
    EXPECT_EQ(partners(a), "3:C");
    EXPECT_TRUE(db->isModified());

    // The database is withdrawn as the current one before it is destroyed, and the display goes
    // last, so it is still there while the elements are destroyed.
    setCurrentDatabase(nullptr);
    db.reset();
    setMainDisplay(nullptr);
}

} // namespace
