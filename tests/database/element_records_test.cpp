/*
 * Stores elements as byte records, compares them with hand-built bytes, and reads records back
 * until their links point to elements again. One helper saves under a single numbering of ids,
 * another puts bytes back into a file, and a third takes the marker and type byte so that
 * retrieveHeader can start at the id. Reading has two phases: a header enters its element in a
 * C_address_map under its id, then remapReferences or clearOrigin turns ids into partners and
 * attached elements. Output mode and read version are state outside the elements, set before
 * writing or reading.
 */
#include "database/address_map.h"
#include "database/assoc_list.h"
#include "database/attr_geometric.h"
#include "database/drawing_header.h"
#include "database/geometric.h"
#include "database/group.h"
#include "foundation/format_ring.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/golden_bytes.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens a binary record; the type byte comes right after it. Inputs handed straight to
// retrieveHeader leave both out.
const Bytes recordStart = {0xCC, 0xCC, 0xCC, 0xCC};

// The relations of an element as "(code,label)" in list order.
std::string relationsOf(C_geometric &element)
{
    std::string listing;
    C_assoc_iterator it(element.getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    // List order is newest first, because relate puts a relation at the front: relating 5 and then
    // -7 lists -7 before 5. A partner that is a plain C_geometric is listed as "?".
    while (it.next(code, partner, data))
        listing += "(" + std::to_string(code) + "," + C_test_element::labelOf(partner) + ")";
    return listing;
}

// The partner and the data block of the relation with the code.
std::pair<C_geometric *, C_relation_data *> relationWith(C_geometric &element, int16_t wanted)
{
    // Stops at the first match in list order, so of two relations with the same code the newer one
    // is answered. The data pointer may be null even when the partner is not.
    C_assoc_iterator it(element.getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data))
        if (code == wanted)
            return {partner, data};
    return {nullptr, nullptr};
}

C_relation_data dataOf(C_geometric &element, int16_t code)
{
    // Answers a copy. A missing relation and a relation without data both give an empty block, so
    // a test that must tell them apart has to use relationWith.
    C_relation_data *data = relationWith(element, code).second;
    return data ? *data : C_relation_data{};
}

bool wasReferenced(const C_test_store &store, const C_geometric *element)
{
    return std::ranges::find(store.log, std::pair<std::string, const C_geometric *>(
                                            "referenced", element)) != store.log.end();
}

// Reads as version 902 unless a test sets another. The version outlives the fixture object, so
// TearDown puts it back to 0.
class ElementRecordsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setReadVersion(902);
    }
    void TearDown() override
    {
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    // One name serves all writes and reads of a test: each new write replaces the bytes of the one
    // before.
    std::string path() const { return (root / "records.kvd").string(); }

    // Runs the writer on a fresh file under one save numbering; answers the file's bytes.
    Bytes written(const std::function<void(C_outstream &)> &write)
    {
        {
            // The inner block ends the stream before the file is opened for reading; without it,
            // bytes still buffered could be lacking from the answer. The numbering is declared
            // first and so ends after the stream. Each call numbers from 1 again, so elements that
            // refer to each other must be stored within one call.
            C_save_ids_scope ids;
            // Starts at a failing value, so the check passes only if the constructor reports
            // success.
            int status = -1;
            C_outstream out(path().c_str(), status);
            EXPECT_EQ(status, 0);
            write(out);
        }
        std::ifstream file(path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), {});
    }

    std::unique_ptr<C_instream> streamOf(const Bytes &bytes)
    {
        // The unnamed ofstream is destroyed at the end of this statement, which flushes and closes
        // the file before C_instream opens it.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        int status = -1;
        auto in = std::make_unique<C_instream>(path().c_str(), status);
        EXPECT_EQ(status, 0);
        return in;
    }

    // Reads the marker and the type byte that the record reader takes before the header.
    static int recordType(C_instream &in)
    {
        // Five bytes are four of marker and one of type. Afterwards the stream stands on the id,
        // where retrieveHeader has to start.
        uint8_t start[5] = {};
        EXPECT_EQ(in.read(start, 5, 0), 1);
        EXPECT_TRUE(std::equal(recordStart.begin(), recordStart.end(), start));
        return start[4];
    }
};

// A linked element with two relations (one with a data block), an attached element, a tag and a
// name: its ids are numbered in the order they are asked for (itself, attached, partners in list
// order).
struct RelatedElements
{
    C_test_element b{"b"};
    C_test_element c{"c"};
    // Declared after b and c, so it is destroyed before them and takes a with it while the
    // partners still exist to give up their relations.
    C_group group;
    // A plain pointer, since the group owns the element once it is linked.
    C_test_element *a = new C_test_element("a");

    RelatedElements()
    {
        a->link(&group);
        // Also gives b the relation -5 to a, and the next line gives c the relation 7. Both ends
        // of this one share the data block.
        a->relate(5, &b, std::make_shared<C_relation_data>(C_relation_data{1, 2, 3}));
        a->relate(-7, &c);
        a->setAttached(std::make_unique<C_test_element>("att"));
        a->setTag("KISS", "x");
        a->setName("CONTOUR_+");
    }
};

TEST_F(ElementRecordsTest, CommonHeaderHasTheLayoutOfTheDrawingFile)
{
    struct Case
    {
        T_output_mode outputMode;
        bool attachedId;
    };
    const Case cases[] = {{T_output_mode::drawing, true},     {T_output_mode::dxf, true},
                          {T_output_mode::browser, true},     {T_output_mode::titleBlock, false},
                          {T_output_mode::sheetMetal, false}, {T_output_mode::tiff, false}};
    // Elements and numbering are new in each round, so a is id 1 in every mode and only the mode
    // can change the bytes.
    for (const Case &mode : cases) {
        settings().setOutputMode(mode.outputMode);
        RelatedElements elements;
        const Bytes bytes = written([&](C_outstream &out) { elements.a->storeHeader(out, 11); });

        // With an attached id the numbers run a 1, attached 2, c 3, b 4. Without it nobody asks
        // for the attached element's number, and they run a 1, c 2, b 3. The newer relation, to c,
        // is written first.
        const uint32_t idOfC = mode.attachedId ? 3 : 2;
        // The tag is stored as name, length and value, each closed by "@": KISS with "x" becomes
        // KISS@1@x@. The flags are 0x0B although a is linked, because membership is not part of
        // the record.
        const Bytes expected = join({
            recordStart, {0x0B},                       // marker, type
            int32(1),                                  // id
            mode.attachedId ? int32(2) : Bytes{},      // attached id
            int16(-7), int32(idOfC), int16(0),         // relation without data
            int16(5), int32(idOfC + 1), int16(3),      // relation with a data block,
            {0x03, 0x02, 0x01},                        //   reversed as a whole
            int16(0),                                  // relation end
            text16("KISS@1@x@"),                         // tag
            {0x0B},                                    // flags without the linked bit
            text16("CONTOUR_+"),                         // name
        });
        EXPECT_EQ(bytes, expected) << "output mode " << mode.outputMode;
    }
}

TEST_F(ElementRecordsTest, AttributeHeaderFollowsTheCommonHeader)
{
    // The attributes are written in the order given here: 4, 2, 7, 12 as single bytes, then the
    // scale as an eight-byte double with the highest byte first, so 0.5 is 3F E0 and six zeros.
    C_attr_geometric element(C_attributes{4, 2, 7, 12, 0.5});
    const Bytes bytes = written([&](C_outstream &out) { element.storeHeader(out, 12); });

    // An element without an attached one still writes the field, as id 0, and an empty relation
    // list is just its end mark.
    const Bytes expected = join({
        recordStart, {0x0C}, int32(1), int32(0), int16(0), text16(""), {0x0B}, text16(""),
        {0x04, 0x02, 0x07, 0x0C},                         // colour, line type, pen, layer
        {0x3F, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // element scale 0.5
    });
    EXPECT_EQ(bytes, expected);
}

TEST_F(ElementRecordsTest, BaseRecordIsTheCommonHeaderWithTypeTen)
{
    // The element's own type is 11, yet store of the base class writes 10, so the type byte does
    // not come from the object here.
    C_test_element element("e", 11);
    const Bytes bytes = written([&](C_outstream &out) { element.store(out); });

    auto in = streamOf(bytes);
    EXPECT_EQ(recordType(*in), 10);
    C_address_map map;
    C_test_element read("r");
    EXPECT_TRUE(read.retrieve(*in, map));
    // The first id given out in a save is 1, and reading enters the element under that same
    // number.
    EXPECT_EQ(map.find(1), &read);
}

TEST_F(ElementRecordsTest, RecordsReadBackResolveTheirRelationsAndAttachedElementThroughIds)
{
    C_test_store store;
    RelatedElements source;
    // The attached element was made as a C_test_element, which is what makes the static cast
    // valid.
    C_test_element *attachedSource = static_cast<C_test_element *>(source.a->getAttached());
    // All four headers share one numbering. The first one already gives out a 1, attached 2, c 3
    // and b 4, so the later records carry the ids 4, 3 and 2 in the order written here.
    const Bytes bytes = written([&](C_outstream &out) {
        source.a->storeHeader(out, 11);
        source.b.storeHeader(out, 11);
        source.c.storeHeader(out, 11);
        attachedSource->storeHeader(out, 11);
    });

    auto in = streamOf(bytes);
    C_address_map map;
    C_group group;
    std::vector<C_test_element *> read;
    // The labels follow the order of writing; the records themselves hold no label to match by.
    for (const char *label : {"a2", "b2", "c2"}) {
        auto *element = new C_test_element(label);
        // A failed step ends the test at once, since the next read would start in the middle of a
        // record.
        ASSERT_EQ(recordType(*in), 11);
        ASSERT_TRUE(element->retrieveHeader(*in, map)) << label;
        element->link(&group);
        read.push_back(element);
    }
    // Stays out of the group on purpose of the check below: an element that is linked is not taken
    // over as an attached one.
    auto *attached = new C_test_element("att2");
    ASSERT_EQ(recordType(*in), 11);
    ASSERT_TRUE(attached->retrieveHeader(*in, map));
    // Runs only after the last record is read. The first header already names the ids 4, 3 and 2,
    // whose records come later, so resolving it earlier would find nothing in the map.
    for (C_test_element *element : read)
        element->remapReferences(map);

    C_test_element &a2 = *read[0];
    EXPECT_EQ(relationsOf(a2), "(-7,c2)(5,b2)");
    EXPECT_EQ(relationsOf(*read[1]), "(-5,a2)");
    EXPECT_EQ(relationsOf(*read[2]), "(7,a2)");
    EXPECT_EQ(dataOf(a2, 5), (C_relation_data{1, 2, 3}));
    EXPECT_EQ(dataOf(*read[1], -5), (C_relation_data{1, 2, 3}));
    EXPECT_EQ(a2.getAttached(), attached);
    EXPECT_EQ(a2.getTag("KISS"), "x");
    EXPECT_EQ(a2.getName(), "CONTOUR_+");
    // The 0x0B comes from the record and the linked bit from the call of link above.
    EXPECT_EQ(a2.getFlags(), 0x0B | flagLinked);
    EXPECT_EQ(a2.getSymbolicPointer(), nullptr);
}

TEST_F(ElementRecordsTest, HandWrittenHeaderOfAnOldFileIsReadFieldByField)
{
    // Replaces the version from SetUp. At 459 the header has no attached id, so the relations
    // start right after the id.
    setReadVersion(459);
    struct Case
    {
        uint8_t pen;
        uint8_t penRead;
    };
    // The values on both sides of each limit: 1 and 20 are kept, while 0, 21 and 255 are read as
    // pen 3.
    const Case cases[] = {{0, 3}, {21, 3}, {255, 3}, {1, 1}, {20, 20}};
    for (const Case &c : cases) {
        // The dropped relation carries two data bytes, which must still be passed over; otherwise
        // the relation with code 4 would be read from the wrong place. Of the flags 0x3F, the bits
        // 0x20 for busy and 0x04 for linked go, which leaves 0x1B.
        const Bytes bytes = join({
            int32(7),                                          // id; no attached id before 460
            int16(3), int32(0), int16(2), {0xAA, 0xBB},        // partner 0: dropped
            int16(4), int32(8), int16(0),                      // kept
            int16(0), text16("DB@2@ab@"), {0x3F}, text16("pmt"),
            {0x05, 0x01, c.pen, 0x09}, {0x40, 0x00, 0, 0, 0, 0, 0, 0}, // scale 2
        });
        auto in = streamOf(bytes);
        C_address_map map;
        C_test_element partner("p");
        // Stands in for a record with id 8, so the kept relation has something to resolve to.
        map.enter(8, &partner);
        // Comes after partner, so the element is destroyed with the group while partner still
        // exists.
        C_group group;
        {
            auto *element = new C_attr_geometric;
            ASSERT_TRUE(element->retrieveHeader(*in, map));
            EXPECT_EQ(map.find(7), element);
            EXPECT_EQ(element->getPen(), c.penRead) << int(c.pen);
            EXPECT_EQ(element->getColor(), 5);
            EXPECT_EQ(element->getLineType(), 1);
            EXPECT_EQ(element->getLayer(), 9);
            EXPECT_EQ(element->getScale(), 2.0);
            EXPECT_EQ(element->getTag("DB"), "ab");
            EXPECT_EQ(element->getName(), "pmt");
            // The linked and busy bits of the file are not taken over: linking works.
            EXPECT_EQ(element->getFlags(), 0x1B);
            element->link(&group);
            // Resolves id 8 to p; the relation to id 0 does not show up in the list.
            element->clearOrigin(map);
            EXPECT_EQ(relationsOf(*element), "(4,p)");
        }
    }
}

TEST_F(ElementRecordsTest, DamagedHeadersAnswerFalse)
{
    // Id 1 and no attached element; common continues this to a complete header as far as the name.
    const Bytes ids = join({int32(1), int32(0)});
    const Bytes common = join({ids, int16(0), text16(""), {0x0B}, text16("")});
    struct Case
    {
        const char *name;
        Bytes bytes;
        bool attributed;
    };
    // Each entry stops or goes wrong one field later than an earlier one, roughly in file order.
    // The negative lengths are followed by real bytes, so it is the sign and not the end of the
    // file that has to be noticed. Common alone is a whole header for a C_test_element and fails
    // only where attributes are expected.
    const Case cases[] = {
        {"cut in the id", {0x00, 0x00}, false},
        {"cut in the attached id", join({int32(1), {0x00}}), false},
        {"negative data length", join({ids, int16(5), int32(2), int16(-1), {1, 2, 3}}), false},
        {"data longer than the file", join({ids, int16(5), int32(2), int16(10), {1, 2, 3}}),
         false},
        {"damage after a good relation",
         join({ids, int16(5), int32(2), int16(0), int16(6), int32(3), int16(-2)}), false},
        {"cut in the relation list", join({ids, int16(5), int32(2)}), false},
        {"negative tag length", join({ids, int16(0), int16(-3), {'a', 'b', 'c'}}), false},
        {"cut in the tag", join({ids, int16(0), int16(5), {'a', 'b'}}), false},
        {"no flags", join({ids, int16(0), text16("")}), false},
        {"cut in the name", join({ids, int16(0), text16(""), {0x0B}, int16(4), {'x'}}), false},
        {"no attributes", common, true},
        {"cut in the scale", join({common, {4, 2, 7, 12}, {0x3F, 0xE0}}), true},
    };
    for (const Case &c : cases) {
        auto in = streamOf(c.bytes);
        C_address_map map;
        C_test_element partner("p");
        // Lets the good relation to id 2 resolve even though its header fails later on.
        map.enter(2, &partner);
        std::unique_ptr<C_geometric> element;
        if (c.attributed)
            element = std::make_unique<C_attr_geometric>();
        else
            element = std::make_unique<C_test_element>("e");
        // The cast selects the reading that goes on to the attributes and the scale after the
        // common part.
        if (c.attributed)
            EXPECT_FALSE(static_cast<C_attr_geometric &>(*element).retrieveHeader(*in, map))
                << c.name;
        else
            EXPECT_FALSE(element->retrieveHeader(*in, map)) << c.name;
        // What was read before the damage resolves, and the element goes away cleanly.
        element->clearOrigin(map);
        element.reset();
    }
}

TEST_F(ElementRecordsTest, AttachedElementIsTakenOnlyFromAnUnclaimedReferenceRecord)
{
    C_test_store store;
    // A record with an id, an attached id, no relations, empty tag and name.
    const auto record = [](uint32_t id, uint32_t attachedId) {
        // Without marker and type byte, because the records are read by retrieveHeader directly,
        // one after another.
        return join({int32(id), int32(attachedId), int16(0), text16(""), {0x0B}, text16("")});
    };
    // Seven records as id and attached id. Record 6 is read as a group; the others as plain
    // elements.
    auto in = streamOf(join({record(1, 3), record(2, 3), record(3, 0), record(4, 4),
                             record(5, 1), record(6, 0), record(7, 6)}));
    C_address_map map;
    C_group root;
    // Without a group the element stays unlinked, which is the state in which another element can
    // claim it.
    const auto readInto = [&](C_group *group, const char *label) {
        auto *element = new C_test_element(label);
        EXPECT_TRUE(element->retrieveHeader(*in, map)) << label;
        if (group)
            element->link(group);
        return element;
    };
    C_test_element *first = readInto(&root, "first");     // takes 3
    C_test_element *second = readInto(&root, "second");   // 3 is taken already
    C_test_element *reference = readInto(nullptr, "ref"); // the reference record
    C_test_element *self = readInto(&root, "self");       // names itself
    C_test_element *linked = readInto(&root, "linked");   // names a member of the drawing
    auto *referenceGroup = new C_group;                   // a group from the reference records
    EXPECT_TRUE(referenceGroup->retrieveHeader(*in, map));
    C_test_element *inside = readInto(referenceGroup, "inside"); // names its own group

    // The order decides who gets id 3: first claims it, so second finds it taken and ends with
    // none.
    for (C_test_element *element : {first, second, self, linked, inside})
        element->remapReferences(map);

    EXPECT_EQ(first->getAttached(), reference);
    EXPECT_EQ(second->getAttached(), nullptr);
    EXPECT_EQ(self->getAttached(), nullptr);
    EXPECT_EQ(linked->getAttached(), nullptr);
    EXPECT_EQ(inside->getAttached(), nullptr);
    // The group was neither linked nor claimed, so nobody else deletes it. It takes inside with
    // it.
    delete referenceGroup;
}

// Elements read one after another with the same tag share it; each keeps its own through a
// change of one tag of its own, a copy and the elements read after it, whether the shared tags
// have room for the tag or not.
TEST_F(ElementRecordsTest, ElementsReadWithOneTagShareItAndEachKeepsItsOwnChanges)
{
    const auto header = [](uint32_t id, const char *tag) {
        return join({int32(id), int32(0), int16(0), text16(tag), {0x0B}, text16("")});
    };
    Bytes bytes;
    std::vector<std::string> expected;
    uint32_t id = 1;
    // More tags than may be shared, each carried by a run of elements, then elements without.
    for (int world = 0; world < 70; ++world)
        for (int i = 0; i < 3; ++i) {
            // The middle number is the length of the value: world 7 gives W@1@7@ and world 42
            // gives W@2@42@.
            const std::string tag = "W@" + std::to_string(std::to_string(world).size()) + "@" +
                                    std::to_string(world) + "@";
            bytes = join({bytes, header(id++, tag.c_str())});
            expected.push_back(std::to_string(world));
        }
    // These follow a tagged run, so an element with an empty tag must not pick up the tag read
    // just before it.
    for (int i = 0; i < 2; ++i) {
        bytes = join({bytes, header(id++, "")});
        expected.emplace_back();
    }
    auto in = streamOf(bytes);
    C_address_map map;
    std::vector<std::unique_ptr<C_test_element>> read;
    for (size_t i = 0; i < expected.size(); ++i) {
        read.push_back(std::make_unique<C_test_element>("e"));
        ASSERT_TRUE(read.back()->retrieveHeader(*in, map)) << i;
    }
    // Elements 3, 4 and 5 all carry world 1. Changing the middle one must leave 3 and 5 as they
    // were, and so must the copy of 5 made afterwards.
    read[4]->setTag("KISS", "k");
    C_address_map copies;
    C_geometric copyOf5(*read[5], copies);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->getTag("W").c_str(), expected[i]) << i;
        EXPECT_STREQ(read[i]->getTag("KISS").c_str(), i == 4 ? "k" : "") << i;
    }
    // An empty name asks for the listing of all tags, each as name=value with the character 6
    // behind it.
    EXPECT_EQ(copyOf5.getTag("").c_str(), "W=1" + std::string(1, '\x06'));
    for (auto &element : read)
        element->clearOrigin(map);
}

TEST_F(ElementRecordsTest, CopiesWithAMapRelateAmongThemselvesAfterResolving)
{
    C_test_store store;
    C_test_element a("a");
    C_test_element b("b");
    C_test_element outside("x");
    // Gives a the list (4,x)(3,b) once the next relation is made; b and outside get the negated
    // codes.
    a.relate(3, &b, std::make_shared<C_relation_data>(C_relation_data{9, 8}));
    a.relate(4, &outside);
    a.setTag("NO_DUP", "1");
    a.setName("CONTOUR_-");
    a.setAttached(std::make_unique<C_test_element>("att"));
    C_group group;
    auto *linkedSource = new C_test_element("l");
    linkedSource->link(&group);

    C_address_map map;
    // This constructor enters the copy in the map under the address of its source, where a read
    // element would be entered under its id.
    C_geometric copyOfA(a, map);
    C_geometric copyOfB(b, map);
    C_geometric copyOfLinked(*linkedSource, map);

    EXPECT_EQ(map.find(reinterpret_cast<uintptr_t>(&a)), &copyOfA);
    EXPECT_EQ(copyOfA.getSymbolicPointer(), &a);
    EXPECT_EQ(relationsOf(copyOfA), "(3,b)(4,x)"); // the source's partners until resolved
    EXPECT_EQ(copyOfA.getTag("NO_DUP"), "1");
    EXPECT_EQ(copyOfA.getName(), "CONTOUR_-");
    // The copy remembers the group but is no member of it, so the group does not own it.
    EXPECT_EQ(copyOfLinked.getGroup(), &group);
    EXPECT_FALSE(copyOfLinked.isLinked());
    C_geometric *attachedCopy = copyOfA.getAttached();
    ASSERT_NE(attachedCopy, nullptr);
    EXPECT_NE(attachedCopy, a.getAttached());
    EXPECT_TRUE(wasReferenced(store, attachedCopy));

    // Both copies have to be in the map by now: resolving a's relation looks up the address of b
    // and needs to find copyOfB.
    copyOfA.remapReferences(map);
    copyOfB.remapReferences(map);
    outside.clearOrigin(map); // neither copied nor read: nothing to resolve

    // The relation to outside is gone, because outside has no copy in the map. The partner shows
    // as "?" since the copies are plain C_geometric objects.
    EXPECT_EQ(relationsOf(copyOfA), "(3,?)");
    EXPECT_EQ(relationsOf(copyOfB), "(-3,?)");
    const auto [partner, data] = relationWith(copyOfA, 3);
    EXPECT_EQ(partner, &copyOfB);
    EXPECT_EQ(relationWith(copyOfB, -3).first, &copyOfA);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, (C_relation_data{9, 8}));
    EXPECT_NE(data, relationWith(a, 3).second); // a block of its own
    EXPECT_EQ(copyOfA.getAttached(), attachedCopy);
    EXPECT_EQ(copyOfA.getSymbolicPointer(), nullptr);
    EXPECT_EQ(relationsOf(a), "(4,x)(3,b)");
    EXPECT_EQ(relationsOf(outside), "(-4,a)");
}

TEST_F(ElementRecordsTest, RemapObjectsReplacesPartnersAndDropsUnmappedOnes)
{
    C_test_element a("a"), b("b"), c("c"), a2("a2"), c2("c2");
    C_assoc_list list;
    // Works on a bare list, so no partner receives a relation in return. Adding at the front makes
    // the order 1, 2, 3.
    list.prepend(3, &c, std::make_shared<C_relation_data>(C_relation_data{7}));
    list.prepend(2, &b, nullptr);
    list.prepend(1, &a, nullptr);
    C_address_map map;
    map.enter(reinterpret_cast<uintptr_t>(&a), &a2);
    map.enter(reinterpret_cast<uintptr_t>(&c), &c2);

    // b has no entry in the map, so relation 2 disappears; the others keep their order, code and
    // data.
    list.remapObjects(map);

    std::vector<std::string> entries;
    int16_t code;
    C_geometric *partner;
    std::shared_ptr<C_relation_data> data;
    // Taking removes entries from the front until the list is empty. The text "3c27" is code 3,
    // label c2 and data byte 7.
    while (list.take(code, partner, data))
        entries.push_back(std::to_string(code) + C_test_element::labelOf(partner) +
                          (data ? std::to_string((*data)[0]) : ""));
    EXPECT_EQ(entries, (std::vector<std::string>{"1a2", "3c27"}));
}

TEST_F(ElementRecordsTest, TranslatorModesWriteRecordLinesInsteadOfTheBinaryHeader)
{
    // From here on storeHeader writes text lines, so the record marker must not turn up anywhere
    // in the file.
    settings().setOutputMode(T_output_mode::dwgTranslator);
    C_attr_geometric element(C_attributes{4, 3, 2, 6, 1.0});
    const Bytes bytes = written([&](C_outstream &out) {
        element.storeHeader(out, 11);
        element.storeLineAttributes(out);
    });

    const std::string lines(bytes.begin(), bytes.end());
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(lines.rfind("\n@line ", 0), 0u) << lines;
    EXPECT_EQ(lines.find('\xCC'), std::string::npos);
    // The last two lines are the line type 3 and the width that the settings hold for pen 2, with
    // two decimals.
    const std::string width = ringSprintf("#%.2f\n", settings().getPenWidth(2));
    EXPECT_TRUE(lines.ends_with("\n#3\n" + width)) << lines;
}

} // namespace
