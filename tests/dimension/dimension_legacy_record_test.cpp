/*
 * Checks how a dimension is rebuilt from old-format bytes. Small builders put the bytes together,
 * and the fixture's read() writes them to a file and passes the stream, an already decoded header,
 * the element table and the chain state to readLegacyRecord(). The answer is 0 for a dimension
 * that was read, 1 when the data ends early or another record follows, and 2 when no dimension
 * comes of it. The chain state (reference and chainId) stays in the fixture between reads, so one
 * read can affect the next.
 */
#include "dimension_record_fixture.h"
#include "dimension_test_checks.h"

#include "elements/arc.h"
#include "elements/line.h"
#include "support/point_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// The fields of an old record header the dimension reads.
struct C_old_header
{
    int16_t code = 21;
    int16_t la = 0;
    int16_t a1 = 0;
    int16_t igr = 0;
    // In a text record a 1 here makes the font slot count.
    int32_t alg = 0;
    C_point d;
};

// The order and widths are the file layout: two 4-byte and eight 2-byte integers, the 4-byte alg
// and four doubles, 60 bytes in all. Moving or widening a field shifts everything the reader takes
// after it.
Bytes headerBytes(const C_old_header &h)
{
    return join({int32(0), int32(0), int16(0), int16(0), int16(h.code), int16(h.la), int16(2),
                 int16(5), int16(h.a1), int16(h.igr), int32(static_cast<uint32_t>(h.alg)),
                 float64(h.d.x), float64(h.d.y), float64(0), float64(1)});
}

// The reader gets the dimension's own header already decoded, so it is built as a record and is
// not part of the test bytes.
C_legacy_record dimensionHeader(int16_t hv, int32_t chain)
{
    C_legacy_record r;
    r.code = 21;
    r.sta = 2;
    r.col = 5;
    r.igr = hv;
    r.alg = chain;
    return r;
}

// The texts of the text block by their slots.
struct C_old_texts
{
    std::string value, upper, lower, single;
    char prefix = 0;
    std::string suffix;
    double height = 3.5;
};

Bytes textBody(const C_old_texts &t)
{
    Bytes block(112, 0);
    // put() copies no terminator; the zeros the block starts with end each text. An 8-byte slot
    // therefore holds seven characters, and a longer text would run into the next slot.
    const auto put = [&block](int offset, const std::string &s) {
        std::memcpy(block.data() + offset, s.data(), s.size());
    };
    put(0, t.value);
    put(8, t.upper);
    put(16, t.lower);
    put(24, t.single);
    block[32] = static_cast<uint8_t>(t.prefix);
    put(33, t.suffix);
    return join({float64(t.height), block, float64(0.7)});
}

// An old dimension: nine doubles (references given as records back), then its text record.
struct C_old_dimension
{
    // A reference counts back from the record's position in the element table: at position 5, a 5
    // means entry 0 and a 2 means entry 3. With 0 the dimension names no element.
    double ref1 = 0;
    C_point a;
    double ref2 = 0;
    C_point b;
    double dist = 0;
    C_old_header text;
    C_old_texts texts;
};

// The nine doubles take 72 bytes, the header 60 and the text body 128, 260 in all. The header is
// copied so that its code can be set to 23 whatever the case filled in.
Bytes dimensionBytes(const C_old_dimension &d)
{
    C_old_header textHeader = d.text;
    textHeader.code = 23;
    return join({float64(d.ref1), float64(0), float64(d.a.x), float64(d.a.y), float64(d.ref2),
                 float64(0), float64(d.b.x), float64(d.b.y), float64(d.dist),
                 headerBytes(textHeader), textBody(d.texts)});
}

class DimensionLegacyRecordTest : public DimensionRecordFixture
{
protected:
    // Reads the bytes as the dimension of the record at position in the element table.
    int read(CDIMENSION &d, const Bytes &bytes, C_legacy_record &header, std::size_t position = 0)
    {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before C_instream opens it. Opening also empties the file, so a shorter record keeps no
        // tail of the previous one.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        int status = -1;
        C_instream in(path().c_str(), status);
        EXPECT_EQ(status, 0);
        // The reader changes header, reference and chainId through these arguments, and the tests
        // look at them after the call.
        return d.readLegacyRecord(in, header, elements, position, reference, chainId);
    }

    CDIMENSION::C_legacy_elements elements;
    CDIMENSION *reference = nullptr;
    int16_t chainId = 0;
};

TEST_F(DimensionLegacyRecordTest, TextRecordsGiveDecimalsTextsTolerancesAndSymbols)
{
    struct Case
    {
        const char *name;
        int16_t igr, la, a1;
        C_old_texts texts;
        uint8_t decimals;
        int8_t ps;
        std::string text, suffix, upper, lower;
        int8_t toleranced;
    };
    // An igr of -1 marks a fixed text and sets 0x10 in ps; with a1 at 1 the text is rebuilt from
    // the points, which lie 30 apart, and the bit stays clear. In the thread case the tilde of ~x
    // is dropped, the x lands in upper, and decimals become 0 although igr is 3. One tolerance
    // gives toleranced 1, a pair gives 6.
    const Case cases[] = {
        {"measured", 3, 0, 0, {"30", "", "", "", 0, ""}, 2, 0, "30", "", "", "", 0},
        {"fixed text", -1, 0, 0, {"ABC", "", "", "", 0, ""}, 0, 0x10, "ABC", "", "", "", 0},
        {"fixed text rebuilt", -1, 0, 1, {"ABC", "", "", "", 0, ""}, 0, 0, "30", "", "", "", 0},
        {"thread", 3, 0, 0, {"30", "", "", "~x", 'M', "x1.5"}, 0, 2, "30", "x1.5", "x", "", 1},
        {"single tolerance", 3, 0, 0, {"30", "", "", "0.1", 0, ""}, 2, 0, "30", "", "0.1", "",
         1},
        {"both tolerances", 3, 0, 0, {"30", "+0.2", "-0.1", "", 0, ""}, 2, 0, "30", "", "+0.2",
         "-0.1", 6},
        {"radius sign", 3, 0, 0, {"30", "", "", "", 'R', ""}, 2, 8, "30", "", "", "", 0},
        {"symbol bit", 3, 0x01, 0, {"30", "", "", "", '}', ""}, 2, 3, "30", "", "", "", 0},
    };
    for (const Case &c : cases) {
        C_old_dimension old{0, {0, 0}, 0, {30, 0}, 0, {0, c.la, c.a1, c.igr, 0, {15, 10}},
                            c.texts};
        CDIMENSION d;
        C_legacy_record header = dimensionHeader(0, 0);
        ASSERT_EQ(read(d, dimensionBytes(old), header), 0) << c.name;
        const C_dim_record &r = d.getRecord();
        EXPECT_EQ(r.decimals, c.decimals) << c.name;
        EXPECT_EQ(r.ps, c.ps) << c.name;
        EXPECT_STREQ(r.text.c_str(), c.text.c_str()) << c.name;
        EXPECT_STREQ(r.suffix.c_str(), c.suffix.c_str()) << c.name;
        EXPECT_STREQ(r.upper.c_str(), c.upper.c_str()) << c.name;
        EXPECT_STREQ(r.lower.c_str(), c.lower.c_str()) << c.name;
        EXPECT_EQ(r.toleranced, c.toleranced) << c.name;
        EXPECT_FLOAT_EQ(r.height, 3.5f) << c.name;
        EXPECT_FLOAT_EQ(r.charAdvance, 0.2f) << c.name;
        EXPECT_EQ(d.getPen(), 3) << c.name;
    }
}

// The text record names the font in its slot when its mark is set, else the dimension font; an
// empty slot keeps the font a record gets when it names none, as a later record read back does,
// so that a second save writes what the first wrote.
TEST_F(DimensionLegacyRecordTest, TheFontComesFromItsSlotAndAnEmptySlotKeepsTheRecordsFont)
{
    // This font must not be empty, or the last case would also pass for a reader that simply
    // copied the empty slot.
    const C_string unnamed = CDIMENSION().getRecord().font;
    ASSERT_GT(unnamed.length(), 0);
    const struct
    {
        int32_t alg;
        const char *slot;
        C_string font;
    } cases[] = {{0, "", "mass"}, {1, "din", "din"}, {1, "", unnamed}};
    for (const auto &c : cases) {
        C_old_dimension old{0, {0, 0}, 0, {30, 0}, 0, {0, 0, 0, 3, c.alg, {15, 10}},
                            {"30", "", "", "", 0, ""}};
        Bytes bytes = dimensionBytes(old);
        // The font slot lies 88 bytes into the text block, after the block's height.
        const size_t slot = bytes.size() - 8 - 112 + 88;
        // The name is patched into the finished bytes because C_old_texts has no field for it. In
        // a record of 260 bytes the slot begins at 260 - 120 + 88 = 228.
        std::memcpy(bytes.data() + slot, c.slot, std::strlen(c.slot));
        CDIMENSION d;
        C_legacy_record header = dimensionHeader(0, 0);
        ASSERT_EQ(read(d, bytes, header), 0) << c.slot;
        EXPECT_STREQ(d.getRecord().font.c_str(), c.font.c_str()) << c.alg << " " << c.slot;
    }
}

TEST_F(DimensionLegacyRecordTest, EveryKindRebuildsItsPointsAndTextPosition)
{
    auto *line = new CLINE(C_point(0, 0), C_point(40, 0));
    auto *arc = new CARC(C_arc_geometry(C_point(0, 0), 10, 0, pi));
    auto *circle = new CARC(C_point(0, 0), 10);
    auto *leg = new CLINE(C_point(0, 0), C_point(0, 40));
    // Owns the elements for the whole test, so each dimension of the loop is destroyed before the
    // elements it is related to.
    std::vector<std::unique_ptr<C_geometric>> owned;
    for (C_geometric *e : std::initializer_list<C_geometric *>{line, arc, circle, leg})
        owned.emplace_back(e);
    // The records are read at position 5, so references 5, 4, 3 and 2 reach line, arc, circle and
    // leg.
    elements = {line, arc, circle, leg, nullptr};

    struct Case
    {
        const char *name;
        C_old_dimension old;
        int kind;
        C_point p1, p2;
        C_geometric *e1;
        double lld;
        C_point anchor;
    };
    const C_old_texts texts{"30", "", "", "", 0, ""};
    // In the linear cases the dimension line lies 1 below the text start, so height 10 gives lld
    // 9. The angle's text start is 28.2842712 from the vertex and lld is 1 less; for the reflex
    // angle it is 1 more, and the added 0x08 exchanges the legs, so p1, p2 and e1 begin with leg.
    // Both radius cases put the anchor 1 left of the upright radius and 2.94 short of its end: 10
    // - 2.94 = 7.06.
    const Case cases[] = {
        {"free linear", {0, {0, 0}, 0, {30, 0}, 0, {0, 0, 0, 3, 0, {15, 10}}, texts}, 0,
         {0, 0}, {30, 0}, nullptr, 9, {17.94, 10}},
        {"linear right to left", {0, {30, 0}, 0, {0, 0}, 0, {0, 0, 0, 3, 0, {15, 10}}, texts},
         0, {0, 0}, {30, 0}, nullptr, 9, {17.94, 10}},
        {"on a line", {5, {0, 0}, 5, {40, 0}, 0, {0, 0, 0, 3, 0, {20, 10}}, texts}, 0, {0, 0},
         {40, 0}, line, 9, {22.94, 10}},
        {"radius of an arc", {4, {0, 0}, 4, {0.5, 0}, 0, {0, 0, 0, 3, 0, {5, 5}}, texts}, 2,
         {0, 0}, {0, 10}, arc, 0, {-1, 7.06}},
        {"radius inside a circle", {3, {0, 0}, 3, {0, 0}, 5, {0, 0, 0, 3, 0, {0, 0}}, texts},
         2, {0, 0}, {0, 10}, circle, 0, {-1, 7.06}},
        {"angle", {5, {40, 0}, 2, {0, 40}, 15, {0, 0x04, 0, 3, 0, {20, 20}}, texts}, 1,
         {40, 0}, {0, 40}, line, 27.2842712, {22.0358476, 17.7319322}},
        {"reflex angle", {5, {40, 0}, 2, {0, 40}, 15, {0, 0x0C, 0, 3, 0, {-20, -20}}, texts},
         1, {0, 40}, {40, 0}, leg, 29.2842712, {-17.8938356, -21.9045805}},
    };
    for (const Case &c : cases) {
        CDIMENSION d;
        C_legacy_record header = dimensionHeader(0, 0);
        ASSERT_EQ(read(d, dimensionBytes(c.old), header, 5), 0) << c.name;
        const C_dim_record &r = d.getRecord();
        EXPECT_EQ(d.kind(), c.kind) << c.name;
        expectNear(r.p1, c.p1, c.name);
        expectNear(r.p2, c.p2, c.name);
        EXPECT_EQ(r.e1, c.e1) << c.name;
        EXPECT_NEAR(r.lld, c.lld, 1e-6) << c.name;
        if (c.e1) {
            EXPECT_EQ(relationsTo(d, -1, c.e1), 1) << c.name;
        }
        // The old text point is the start of the text; the anchor is its middle, a half text
        // width (2.94) along the dimension.
        C_point anchor;
        // The 2.94 is half of 2 characters * 3.5 height * 0.7 * 1.2, so a start at 15 gives 17.94.
        // For the angles the middle keeps the start's distance from the vertex and is turned along
        // the arc.
        d.getTextAnchor(anchor);
        EXPECT_NEAR(anchor.x, c.anchor.x, 1e-6) << c.name;
        EXPECT_NEAR(anchor.y, c.anchor.y, 1e-6) << c.name;
    }
}

TEST_F(DimensionLegacyRecordTest, DimensionsOfOneChainFollowTheFirst)
{
    struct Case
    {
        const char *name;
        int16_t la;
        uint8_t firstNc, nextNc;
        double pct;
    };
    const Case cases[] = {{"baseline", 0x20, 4, 5, 1.0}, {"chained", 0x10, 2, 3, 0.5}};
    const C_old_texts texts{"30", "", "", "", 0, ""};
    for (const Case &c : cases) {
        // chainId still holds 7 from the previous pass, whose dimensions are destroyed by now.
        // Without this reset the new first dimension would be taken for a later member of that
        // chain.
        reference = nullptr;
        CDIMENSION first, second;
        C_legacy_record header = dimensionHeader(0, 7);
        C_old_dimension old{0, {0, 0}, 0, {30, 0}, 10, {0, c.la, 0, 3, 0, {15, 10}}, texts};
        ASSERT_EQ(read(first, dimensionBytes(old), header), 0) << c.name;
        EXPECT_EQ(first.getNc(), c.firstNc) << c.name;
        EXPECT_EQ(reference, &first) << c.name;
        EXPECT_EQ(chainId, 7) << c.name;

        old.a = C_point(30, 0);
        old.b = C_point(50, 0);
        // The header still carries chain 7, so this dimension joins the first. The reference does
        // not move on, so members relate to the first one and not to their neighbour.
        ASSERT_EQ(read(second, dimensionBytes(old), header), 0) << c.name;
        EXPECT_EQ(second.getNc(), c.nextNc) << c.name;
        EXPECT_EQ(reference, &first) << c.name;
        EXPECT_EQ(relationsTo(second, -2, &first), 1) << c.name;
        EXPECT_EQ(second.getRecord().sh, 1) << c.name;
        EXPECT_DOUBLE_EQ(second.getRecord().pct, c.pct) << c.name;
    }
    // A dimension of another chain begins its own.
    CDIMENSION other;
    // chainId is still 7, so 8 does not match: the dimension gets the nc of a first member and
    // becomes the new reference.
    C_legacy_record header = dimensionHeader(0, 8);
    ASSERT_EQ(read(other, dimensionBytes({0, {0, 0}, 0, {30, 0}, 10, {0, 0x20, 0, 3, 0, {15, 10}},
                                          texts}),
                   header),
              0);
    EXPECT_EQ(other.getNc(), 4);
    EXPECT_EQ(reference, &other);
}

TEST_F(DimensionLegacyRecordTest, ARecordAfterTheDimensionThatIsNoTextIsHandedBack)
{
    // The nine doubles are complete, but the header behind them has code 11 and not 23. It is
    // already consumed from the stream by then, so the reader passes it back in the header
    // argument for the caller to go on with.
    C_old_header next;
    next.code = 11;
    next.la = 3;
    const Bytes bytes = join({float64(0), float64(0), float64(0), float64(0), float64(0),
                              float64(0), float64(30), float64(0), float64(0), headerBytes(next)});
    CDIMENSION d;
    C_legacy_record header = dimensionHeader(0, 0);
    EXPECT_EQ(read(d, bytes, header), 1);
    EXPECT_EQ(header.code, 11);
    EXPECT_EQ(header.la, 3);
}

TEST_F(DimensionLegacyRecordTest, AnAngleWhoseLegsDoNotMeetIsDropped)
{
    // At position 2 the references 2 and 1 reach these two lines. They run parallel, 5 apart, so
    // the angle has no vertex.
    CLINE line(C_point(0, 0), C_point(40, 0)), parallel(C_point(0, 5), C_point(40, 5));
    elements = {&line, &parallel};
    const C_old_dimension old{2, {0, 0}, 1, {0, 5}, 10, {0, 0x04, 0, 3, 0, {20, 20}},
                              {"30", "", "", "", 0, ""}};
    CDIMENSION d;
    C_legacy_record header = dimensionHeader(0, 0);
    EXPECT_EQ(read(d, dimensionBytes(old), header, 2), 2);
}

TEST_F(DimensionLegacyRecordTest, CutShortAndNotANumberRecordsAreSafe)
{
    C_old_texts texts{"30", "+0.1", "", "", 0, ""};
    const Bytes whole = dimensionBytes(
        {0, {0, 0}, 0, {30, 0}, 0, {0, 0x20, 0, 3, 0, {15, 10}}, texts});
    // The cuts leave an empty file, or end in the nine doubles, in the text header (bytes 72 to
    // 131) or in the last double. Code 21 must survive, or the caller would take the header for a
    // following record; reference must stay null, as d is destroyed after each pass.
    for (std::size_t cut : {std::size_t{0}, std::size_t{40}, std::size_t{100}, whole.size() - 1}) {
        CDIMENSION d;
        C_legacy_record header = dimensionHeader(0, 0);
        EXPECT_EQ(read(d, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), header),
                  1)
            << cut;
        EXPECT_EQ(header.code, 21) << cut;
        EXPECT_EQ(reference, nullptr) << cut;
    }

    auto *line = new CLINE(C_point(0, 0), C_point(40, 0));
    auto *circle = new CARC(C_point(0, 0), 10);
    auto *dot = new CLINE(C_point(5, 5), C_point(5, 5));
    std::unique_ptr<C_geometric> ownLine(line), ownCircle(circle), ownDot(dot);
    elements = {line, circle, dot};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    // Three bad values, four la values and four references make 48 reads. At position 3 the
    // references 1, 2 and 3 reach dot, circle and line, and dot has no length and so no direction.
    // NaN and the largest double fit no integer type, so such a reference cannot simply be
    // converted to a table index.
    for (double bad : {nan, huge, -huge}) {
        texts.height = bad;
        for (int16_t la : {0, 0x04, 0x10, 0x20}) {
            for (double ref : {bad, 1.0, 2.0, 3.0}) {
                C_old_dimension old{ref,  {bad, bad}, 1.0, {bad, 0}, bad,
                                    {0, la, 0, 3, 0, {bad, bad}}, texts};
                CDIMENSION d;
                C_legacy_record header = dimensionHeader(0, 0);
                const int answer = read(d, dimensionBytes(old), header, 3);
                // Either answer will do, but not 1, since a whole text record follows the doubles.
                EXPECT_TRUE(answer == 0 || answer == 2) << bad << " " << la << " " << ref;
                    }
        }
    }
}

} // namespace
