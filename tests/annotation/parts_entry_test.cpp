/*
 * Checks an element of a parts list, a group made of a number text and usually a leader line, that
 * also carries data such as Db, Nr, value, quantity and four texts. The tests build entries
 * through make, look at their members through membersOf, leaderOf and linesIn, and send them
 * through records, copies and transformations to see that data and members stay together. Building
 * an entry also changes the text style in the settings, which some tests use and SetUp resets. The
 * last tests feed hand-made bytes of the oldest format through oldStream.
 */
#include "annotation/parts_entry.h"

#include "elements/line.h"
#include "settings/layer_table.h"
#include "text_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PartsEntryTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        newDrawing();
        // Building an entry writes its Nr into this text style, so each test starts again from the
        // sample values.
        settings().setTextParams(sampleParams());
    }

    // An entry with the Nr "12" centred on (10, 20), the leader from the point.
    C_parts_entry make(const C_point &leaderPoint)
    {
        // The constructor takes the Nr by reference and appends a line end to it, so each call
        // works on a fresh string.
        C_string nr("12");
        return C_parts_entry("t1", "t2", "t3", "t4", 2.5, "DB", nr, leaderPoint,
                             C_point(10, 20));
    }

    // The pointers still belong to the group and are valid only as long as it lives and keeps its
    // members.
    std::vector<C_geometric *> membersOf(C_group &group)
    {
        std::vector<C_geometric *> all;
        C_group_iterator it(&group);
        while (C_geometric *member = it.next())
            all.push_back(member);
        return all;
    }

    C_line_geometry leaderOf(C_parts_entry &entry)
    {
        for (C_geometric *member : membersOf(entry))
            if (member->type() == typeLine)
                return *static_cast<C_line_geometry *>(member->getDataPoi());
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty geometry lets the caller finish.
        ADD_FAILURE() << "no leader";
        return {};
    }

    int linesIn(C_parts_entry &entry)
    {
        const std::vector<C_geometric *> all = membersOf(entry);
        return int(std::count_if(all.begin(), all.end(),
                                 [](C_geometric *m) { return m->type() == typeLine; }));
    }

    // An old-format stream: the bytes as given.
    C_instream &oldStream(const Bytes &bytes)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading.
        std::ofstream(path("old.rec"), std::ios::binary) << asText(bytes);
        // Starts as an error, so the check below holds only if the constructor reports success
        // itself.
        int status = -1;
        in = std::make_unique<C_instream>(path("old.rec").c_str(), status);
        EXPECT_EQ(status, 0);
        return *in;
    }

    // Keeps the stream alive behind the reference that oldStream returns; the next call replaces
    // it and ends the earlier reference.
    std::unique_ptr<C_instream> in;
};

// The double whose bytes the file holds in this order (the stream reverses them).
double fromFileBytes(const Bytes &bytes)
{
    // Needs at least the 8 bytes of a double, as memcpy reads that many; the callers pass slices
    // of exactly 8.
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    std::reverse(raw.begin(), raw.end());
    double v = 0;
    std::memcpy(&v, raw.data(), sizeof v);
    return v;
}

// ---- building ----

TEST_F(PartsEntryTest, TheLeaderJoinsTheMiddleOfTheEdgeFacingThePoint)
{
    {
        // Built only for its effect on the text style, and gone again before the measuring starts.
        C_parts_entry probe = make(C_point(10, 20));
    }
    // The settings' text style now holds the Nr: the text at (10, 20) gives the box size.
    C_box box;
    C_text(C_point(10, 20)).getBox(box);
    // b is the centre of the text box, half its half width and height, and c its lower left
    // corner.
    const C_point half = (box.max - box.min) / 2, b(10, 20), c = b - half;
    const struct
    {
        const char *where;
        C_point a;
        C_point end;
    } cases[] = {
        {"below", b - C_point(0, 30), b - C_point(0, half.y)},
        {"above", b + C_point(3, 30), b + C_point(0, half.y)},
        {"right", b + C_point(30, 0.1), b + C_point(half.x, 0)},
        {"left", b - C_point(30, 0.1), b - C_point(half.x, 0)},
        {"on the bottom edge", C_point(b.x + half.x / 2, c.y), b - C_point(0, half.y)},
    };
    for (const auto &k : cases) {
        C_parts_entry entry = make(k.a);
        ASSERT_EQ(linesIn(entry), 1) << k.where;
        const C_line_geometry leader = leaderOf(entry);
        EXPECT_NEAR(leader.p1.x, k.end.x, 1e-9) << k.where;
        EXPECT_NEAR(leader.p1.y, k.end.y, 1e-9) << k.where;
        EXPECT_EQ(leader.p2, k.a) << k.where;
    }
    // From within the box there is nothing to lead to, so the text is the only member.
    C_parts_entry inside = make(b + C_point(0.1, 0.1));
    EXPECT_EQ(linesIn(inside), 0);
    EXPECT_EQ(membersOf(inside).size(), 1u);
}

TEST_F(PartsEntryTest, NewEntryKeepsItsDataAndHandsTheNrToTheTextStyle)
{
    C_string nr("12");
    C_parts_entry entry("t1", "t2", "t3", "t4", 2.5, "DB", nr, C_point(0, 0), C_point(10, 20));
    // The caller's string comes back with the line end that the text style needs, while the entry
    // keeps the Nr without it.
    EXPECT_EQ(nr, "12\n");
    EXPECT_EQ(entry.getNr(), "12");
    EXPECT_EQ(settings().getTextParams()->text, "12\n");
    EXPECT_EQ(entry.getValue(), 2.5);
    EXPECT_EQ(entry.getQuantity(), 0);
    EXPECT_EQ(entry.getId(), 0);
    // The texts count from 0, so 3 is the fourth.
    EXPECT_EQ(entry.getText(3), "t4");
    EXPECT_EQ(entry.hasDb("DB"), 1);
    // The names must match exactly; a trailing blank makes a different one.
    EXPECT_EQ(entry.hasDb("DB "), 0);
    EXPECT_EQ(entry.type(), 21);
}

// ---- records ----

TEST_F(PartsEntryTest, ReadsRecordsOfBothVersions)
{
    C_parts_entry entry = make(C_point(40, 0));
    const std::string full = written(entry, T_output_mode::drawing);
    std::string header;
    {
        C_save_ids_scope ids;
        int status = -1;
        // The inner block closes this stream before the file is read back below.
        C_outstream out(path().c_str(), status);
        entry.storeHeader(out, C_parts_entry::typeCode);
    }
    header = fileText(path());
    // Proves that the header written alone equals the start of the full record, so the rest can be
    // cut apart by length.
    ASSERT_EQ(full.substr(0, header.size()), header);
    const std::string after = full.substr(header.size());
    // The order is Db, id, quantity, value, Nr and the four texts, with the members after them.
    const Bytes fields = join({text16("DB"), int32(0), int32(0), float64(2.5), text16("12"),
                               text16("t1"), text16("t2"), text16("t3"), text16("t4")});
    ASSERT_EQ(after.substr(0, fields.size()), asText(fields));
    const std::string members = after.substr(fields.size());

    bool ok = false;
    auto current = readBack(full, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(current->isaCopyOf(&entry));
    auto *e = static_cast<C_parts_entry *>(current.get());
    EXPECT_EQ(e->getValue(), 2.5);
    EXPECT_EQ(membersOf(*e).size(), 2u);

    setReadVersion(479);
    // The older layout has a quantity of 16 bits and neither value nor texts; the negative number
    // shows that the sign survives the shorter field. Header and members are reused from the
    // current record, so only the fields differ.
    const Bytes old = join({text16("DB"), int32(77), int16(-2), text16("12")});
    auto older = readBack(header + asText(old) + members, ok);
    ASSERT_TRUE(ok);
    e = static_cast<C_parts_entry *>(older.get());
    EXPECT_EQ(e->getId(), 77);
    EXPECT_EQ(e->getQuantity(), -2);
    // What the older record lacks must come out as 0 and empty texts.
    EXPECT_EQ(e->getValue(), 0.0);
    EXPECT_EQ(e->getNr(), "12");
    EXPECT_TRUE(e->getText(0).sameText(""));
    EXPECT_EQ(membersOf(*e).size(), 2u);

    setReadVersion(902);
    // One cut falls three bytes into the fields, the other one byte before their end; both must be
    // reported as failures.
    for (size_t cut : {header.size() + 3, header.size() + fields.size() - 1}) {
        readBack(full.substr(0, cut), ok);
        EXPECT_FALSE(ok) << cut;
    }
}

TEST_F(PartsEntryTest, TheTranslatorFileHoldsOnlyTheMembers)
{
    C_parts_entry entry = make(C_point(40, 0));
    const C_translator_state before = translatorState();
    const std::string whole = written(entry, T_output_mode::dwgTranslator);
    // Both outputs have to start from the same translator state. Without this, whatever the first
    // one advanced would show up as a difference in the second.
    translatorState() = before;
    std::string members;
    for (C_geometric *member : membersOf(entry))
        members += written(*member, T_output_mode::dwgTranslator);
    EXPECT_EQ(whole, members);
}

// ---- copies ----

// The copies keep every field, so a copy of an entry with further texts is still its copy.
TEST_F(PartsEntryTest, CopiesKeepAllTheDataAndAreCopiesOfTheirSource)
{
    C_parts_entry entry = make(C_point(40, 0));
    C_address_map map;
    std::unique_ptr<C_geometric> mapped(entry.copyWithMap(map));
    std::unique_ptr<C_geometric> plain(entry.copy());
    for (C_geometric *copy : {mapped.get(), plain.get()}) {
        ASSERT_EQ(copy->type(), C_parts_entry::typeCode);
        auto *e = static_cast<C_parts_entry *>(copy);
        EXPECT_EQ(e->getDb(), "DB");
        EXPECT_EQ(e->getNr(), "12");
        EXPECT_EQ(e->getValue(), 2.5);
        EXPECT_EQ(e->getText(1), "t2");
        EXPECT_EQ(membersOf(*e).size(), 2u);
        EXPECT_TRUE(e->isaCopyOf(&entry));
    }
    C_string nr("12");
    // Differs from the entry only in its empty fourth text, so the comparison has to include the
    // texts.
    C_parts_entry other("t1", "t2", "t3", "", 2.5, "DB", nr, C_point(40, 0), C_point(10, 20));
    EXPECT_FALSE(other.isaCopyOf(&entry));
}

// Moving an entry with the transforming commands keeps it an entry with its data.
TEST_F(PartsEntryTest, TheTransformedCopyIsAnEntryWithTheSameData)
{
    C_string nr("12");
    auto *entry =
        new C_parts_entry("t1", "t2", "t3", "t4", 2.5, "DB", nr, C_point(40, 0), C_point(10, 20));
    database->add(entry);
    C_matrix shift;
    shift.setTranslation(C_point(5, 0));
    C_element_list sources, copies;
    std::unique_ptr<C_geometric> moved(entry->transformedCopyBy(shift, sources, copies));
    sources.clear();
    copies.clear();
    ASSERT_EQ(moved->type(), C_parts_entry::typeCode);
    auto *e = static_cast<C_parts_entry *>(moved.get());
    EXPECT_EQ(e->getDb(), "DB");
    EXPECT_EQ(e->getNr(), "12");
    EXPECT_EQ(e->getValue(), 2.5);
    EXPECT_EQ(e->getText(3), "t4");
    ASSERT_EQ(membersOf(*e).size(), 2u);
    // The leader's free end moves with the shift, from (40, 0) to (45, 0).
    EXPECT_EQ(leaderOf(*e).p2, C_point(45, 0));
}

TEST_F(PartsEntryTest, PrintsItsData)
{
    C_parts_entry entry = make(C_point(40, 0));
    entry.setName("STUECKLISTE");
    // From here standard output goes into a buffer, until GetCapturedStdout returns it and ends
    // the capture.
    testing::internal::CaptureStdout();
    entry.print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nStuecklistenelement: STUECKLISTE\nID: 0\nquantity: 0\nDB: DB\nNr: 12\n"
              "Code: 21\n");
}

// ---- the oldest format ----

TEST_F(PartsEntryTest, ConvertsTheLineRecordOfTheOldestFormat)
{
    C_legacy_record record;
    record.code = 50;
    record.sta = 2;
    // With the seven doubles before it, 56 bytes, this makes the 128 bytes that follow the record
    // header.
    Bytes block(72, 0);
    // 0x3039 is 48 * 256 + 57 = 12345.
    block[0] = 0x39; // 12345, least significant byte first
    block[1] = 0x30;
    const struct
    {
        double quantity;
        // The fraction is cut off towards zero, a number below the 16 bit range stops at -32768,
        // and NaN gives 0. The range has to be tested first, because converting a double that does
        // not fit is undefined in C++.
        int expected;
    } quantities[] = {{3.7, 3}, {-3.7, -3}, {-1e9, -32768}, {std::nan(""), 0}};
    for (const auto &q : quantities) {
        const Bytes bytes = join({float64(1), float64(2), float64(3), float64(4), float64(9),
                                  float64(q.quantity), float64(2.5), block});
        C_parts_entry entry;
        ASSERT_EQ(entry.convertLegacyRecord(oldStream(bytes), record), 0);
        EXPECT_EQ(entry.getId(), 12345);
        EXPECT_EQ(entry.getQuantity(), q.expected) << q.quantity;
        // The Nr is the seventh double, 2.5, printed with six decimals.
        EXPECT_EQ(entry.getNr(), "2.500000");
        EXPECT_EQ(entry.getName(), "STUECKLISTE");
        ASSERT_EQ(linesIn(entry), 1);
        EXPECT_EQ(leaderOf(entry).p1, C_point(1, 2));
        EXPECT_EQ(leaderOf(entry).p2, C_point(3, 4));
        EXPECT_EQ(static_cast<CLINE *>(membersOf(entry)[0])->getPen(), 3);
    }
    C_parts_entry cut;
    // Only 68 of the 128 bytes are there, so the conversion has to fail.
    EXPECT_EQ(cut.convertLegacyRecord(oldStream(join({float64(1), Bytes(60, 0)})), record), -1);
    record.code = 52;
    C_parts_entry other;
    // The 200 bytes would be enough; the record is refused for its code 52.
    EXPECT_EQ(other.convertLegacyRecord(oldStream(Bytes(200, 0)), record), -1);
}

// The data record: the number, then five pairs of a count and a text of 30 characters, the
// first pair in the bytes the record header reads as its direction and scale.
TEST_F(PartsEntryTest, ConvertsTheDataRecordOfTheOldestFormat)
{
    Bytes firstPair = join({int16(2), Bytes{'W', 'e', 'l', 'l', 'e'}});
    // A pair takes 32 bytes, 2 for the count and 30 for the text; here 7 are set and the rest is
    // zero.
    firstPair.resize(32, 0);
    C_legacy_record record;
    record.code = 51;
    record.poi1 = 17;
    // The four doubles hold bytes of the pair, not real measures. The converter has to turn them
    // back into the bytes of the file to find the count 2 and the text.
    record.d.x = fromFileBytes(Bytes(firstPair.begin(), firstPair.begin() + 8));
    record.d.y = fromFileBytes(Bytes(firstPair.begin() + 8, firstPair.begin() + 16));
    record.d.arc = fromFileBytes(Bytes(firstPair.begin() + 16, firstPair.begin() + 24));
    record.mfak = fromFileBytes(Bytes(firstPair.begin() + 24, firstPair.end()));
    // The other four pairs, 4 * 32 = 128 bytes.
    Bytes rest(128, 0);
    rest[2] = 'x'; // a text whose count is 0
    C_parts_entry entry;
    ASSERT_EQ(entry.convertLegacyRecord(oldStream(rest), record), 0);
    // The pair with count 0 leaves no line in Db, although it has a text.
    EXPECT_EQ(entry.getDb(), "2 Welle\n");
    EXPECT_EQ(entry.getNr(), "17");
    EXPECT_EQ(entry.getName(), "STUECKDATA");

    Bytes more = rest;
    // The counts have their most significant byte first, so 01 00 is 256, unlike the number in the
    // line record above.
    more[32] = 0x01; // the third pair: 256 of a text of 30 characters without its end
    std::fill(more.begin() + 34, more.begin() + 64, 'A');
    C_parts_entry two;
    ASSERT_EQ(two.convertLegacyRecord(oldStream(more), record), 0);
    EXPECT_EQ(std::string(two.getDb().c_str()), "2 Welle\n256 " + std::string(30, 'A') + "\n");

    C_parts_entry cut;
    // One byte less than the four pairs need.
    EXPECT_EQ(cut.convertLegacyRecord(oldStream(Bytes(127, 0)), record), -1);
}

} // namespace
