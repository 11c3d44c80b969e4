#include "dimension_record_fixture.h"

#include "annotation/hatch.h"
#include "elements/line.h"
#include "foundation/format_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class DimensionRecordTest : public DimensionRecordFixture
{
};

// The payload of the sample record of the kind, written out field by field: the fixed part, the
// block of the full record, then the strings.
Bytes goldenPayload(const DimensionKind &kind, bool full)
{
    const double angle = (kind.hv & 0x02) != 0 ? pi / 2 : 0.0;
    const Bytes fixed = join({float64(10), float64(20), float64(40), float64(20), int32(0), {0},
                              int32(0), {0}, float64(5), float64(6), float64(12.5), float64(1.5),
                              float64(1), float64(0.5), float64(angle), float64(3),
                              {2, 0, 0, 0, kind.type, static_cast<uint8_t>(kind.hv), 0},
                              float32(3.5f), float32(0.25f)});
    const Bytes block = join({float64(0.5), float64(2.5), int16(3), int16(2), float64(0.25),
                              float64(4), float64(0.125), float64(1.25), {1, 1}, float64(0.5)});
    const char *text = kind.type == 64 ? "10.00/20.00" : "30.00";
    const Bytes strings = join({text16("mass"), text16(text), text16("+0.1"), text16("-0.1"),
                                {'}'}, text16("H7")});
    return full ? join({fixed, block, strings, text16("1.18")}) : join({fixed, strings});
}

TEST_F(DimensionRecordTest, EveryKindWritesItsGoldenRecords)
{
    for (const DimensionKind &kind : dimensionKinds) {
        CDIMENSION d(sampleDimRecord(kind));
        const Bytes full = goldenPayload(kind, true);
        for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::browser})
            EXPECT_EQ(dimensionPayload(d, mode), asText(full)) << kind.name << " mode " << mode;
        EXPECT_EQ(static_cast<uint8_t>(written(d, T_output_mode::drawing)[4]),
                  CDIMENSION::typeCode);
    }
}

TEST_F(DimensionRecordTest, EveryKindSavesLoadsAndSavesTheSameBytes)
{
    for (const DimensionKind &kind : dimensionKinds) {
        C_dim_record r = sampleDimRecord(kind);
        r.decimals = 0x83; // the zeros shown
        const bool coordinate = kind.type == 64;
        r.text = coordinate ? "10.500/20.500" : "30.5";
        CDIMENSION d(r);
        d.setName("D1");
        const std::string first = written(d, T_output_mode::drawing);
        auto back = readDimension(first);
        ASSERT_NE(back, nullptr) << kind.name;
        EXPECT_EQ(back->getRecord().text, coordinate ? "10.500/20.500" : "30.500") << kind.name;
        EXPECT_EQ(back->getDecimals(), 0x83) << kind.name;
        EXPECT_EQ(back->getRecord().frameKind, 1) << kind.name;
        EXPECT_EQ(written(*back, T_output_mode::drawing), first) << kind.name;
    }
}

// The value text is stored with a point and its zeros; reading gives the settings' separator and
// the decimals back, the zeros only when they are shown.
TEST_F(DimensionRecordTest, ValueTextStoredFormAndBack)
{
    struct Case
    {
        const char *text;
        uint8_t decimals;
        int8_t ps;
        int comma;
        const char *stored;
        const char *readText;
        uint8_t readDecimals;
    };
    const Case cases[] = {
        {"12,5", 3, 0, 1, "12.500", "12,5", 3},
        {"12,5", 0x83, 0, 1, "12.500", "12,500", 0x83},
        {"25", 0, 0, 0, "25.", "25", 0},
        {"3", 2, 0, 0, "3.00", "3", 2},
        {"3", 0x82, 0, 1, "3.00", "3,00", 0x82},
        {"1.23456", 2, 0, 0, "1.23456", "1.23456", 5},
        // A fixed text is stored and read back as typed, its points and commas under either
        // setting.
        {"see p,3", 2, 0x10, 1, "see p,3", "see p,3", 0},
        {"ca, 12,5", 2, 0x10, 1, "ca, 12,5", "ca, 12,5", 0},
        {"ca. 100", 2, 0x10, 1, "ca. 100", "ca. 100", 0},
        {"ca. 1,5", 0x82, 0x40, 0, "ca. 1,5", "ca. 1,5", 0},
        {"approx 7", 2, 0x40, 0, "approx 7", "approx 7", 0},
        {"", 2, 0, 0, "", "", 0},
        // An empty text has no decimals, nor the flag that shows the zeros: it is stored
        // without the flag, which it would not read back.
        {"", 0x82, 0, 1, "", "", 0},
        // Two separators, which only a damaged file gives: the last one is the decimal one, and
        // the text reads back whole, to be stored again as it was.
        {",0,00", 2, 0, 1, ",0.00", ",0,00", 2},
    };
    for (const Case &c : cases) {
        settings().setDecimalComma(c.comma);
        C_dim_record r = sampleDimRecord(dimensionKinds[0]);
        r.text = c.text;
        r.decimals = c.decimals;
        r.ps = c.ps;
        CDIMENSION d(r);
        const std::string stored = std::string(c.stored);
        const int asTyped = (c.ps & 0x50) != 0 && !stored.empty() ? 0x200 : 0;
        const int word = static_cast<int>(stored.size()) |
                         (stored.empty() ? 0 : (c.decimals & 0x80) << 1) | asTyped;
        const std::string expected = asText(join({text16("mass"), int16(static_cast<int16_t>(word))})) + stored;
        const std::string payload = dimensionPayload(d, T_output_mode::drawing);
        EXPECT_EQ(payload.substr(183, expected.size()), expected) << c.text;
        auto back = readDimension(written(d, T_output_mode::drawing));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getRecord().text, c.readText) << c.text;
        EXPECT_EQ(back->getDecimals(), c.readDecimals) << c.text;
    }
}

// Older saves stored an empty value text with the flag that shows the zeros: such a record reads
// back without the flag and is stored without it, as every save of an empty text is.
TEST_F(DimensionRecordTest, AnEmptyValueTextStoredWithTheShowZerosFlagReadsBackWithoutIt)
{
    C_dim_record r = sampleDimRecord(dimensionKinds[0]);
    r.text = "";
    r.decimals = 0x82;
    CDIMENSION d(r);
    const std::string now = written(d, T_output_mode::drawing);
    const std::string font = asText(text16("mass"));
    const std::string emptyText = font + asText(int16(0));
    const size_t at = now.find(emptyText);
    ASSERT_NE(at, std::string::npos);
    std::string older = now;
    older.replace(at, emptyText.size(), font + asText(int16(0x0100)));
    auto back = readDimension(older);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getRecord().text.c_str(), "");
    EXPECT_EQ(back->getDecimals(), 0);
    EXPECT_EQ(written(*back, T_output_mode::drawing), now);
}

// The record with the length word of its value text replaced (the text itself stays); empty when
// the record holds no such word before the text.
std::string withTextWord(const std::string &record, const std::string &text, int16_t word,
                         int16_t replacement)
{
    const std::string font = asText(text16("mass"));
    const std::string stored = font + asText(int16(word)) + text;
    const size_t at = record.find(stored);
    if (at == std::string::npos)
        return std::string();
    std::string changed = record;
    changed.replace(at, stored.size(), font + asText(int16(replacement)) + text);
    return changed;
}

// Earlier saves stored a fixed text's first separator as the point, without the mark of a text
// stored as typed: such a file reads as it did, every point as the separator of the settings.
TEST_F(DimensionRecordTest, AFixedTextOfAnEarlierSaveReadsAsBefore)
{
    settings().setDecimalComma(1);
    C_dim_record r = sampleDimRecord(dimensionKinds[0]);
    r.text = "ca. 12,5";
    r.ps = 0x10;
    CDIMENSION d(r);
    const std::string earlier =
        withTextWord(written(d, T_output_mode::drawing), "ca. 12,5", 0x200 | 8, 8);
    ASSERT_FALSE(earlier.empty());
    auto back = readDimension(earlier);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getRecord().text.c_str(), "ca, 12,5");
}

// Only a fixed text is stored as typed: a measured value whose record says so (a damaged file)
// reads as a measured value, and its next save writes what any save of it writes.
TEST_F(DimensionRecordTest, AMeasuredValueMarkedAsTypedReadsAsAMeasuredValue)
{
    settings().setDecimalComma(1);
    C_dim_record r = sampleDimRecord(dimensionKinds[0]);
    r.text = "12,5";
    r.decimals = 1;
    CDIMENSION d(r);
    const std::string now = written(d, T_output_mode::drawing);
    const std::string damaged = withTextWord(now, "12.5", 4, 0x200 | 4);
    ASSERT_FALSE(damaged.empty());
    auto back = readDimension(damaged);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getRecord().text.c_str(), "12,5");
    EXPECT_EQ(written(*back, T_output_mode::drawing), now);
}

// A coordinate text, written with the separator of the settings, is stored with points and its
// zeros, the same bytes under either setting, and reads back as it was with the decimals of its
// numbers: a second save writes the same bytes.
TEST_F(DimensionRecordTest, CoordinateTextStoredWithPoints)
{
    const struct
    {
        const char *point, *comma;
        uint8_t decimals;
    } cases[] = {{"20.00/0.00", "20,00/0,00", 2},
                 {"20/0", "20/0", 0},
                 {"-1.5/300.0", "-1,5/300,0", 0x81}};
    for (const auto &c : cases) {
        std::string stored;
        for (int comma : {0, 1}) {
            settings().setDecimalComma(comma);
            const char *text = comma ? c.comma : c.point;
            C_dim_record r = sampleDimRecord(dimensionKinds[9]);
            r.text = text;
            r.decimals = c.decimals;
            CDIMENSION d(r);
            const std::string first = written(d, T_output_mode::drawing);
            if (comma == 0)
                stored = first;
            EXPECT_EQ(first, stored) << text;
            auto back = readDimension(first);
            ASSERT_NE(back, nullptr);
            EXPECT_STREQ(back->getRecord().text.c_str(), text);
            EXPECT_EQ(back->getDecimals(), c.decimals) << text;
            EXPECT_EQ(written(*back, T_output_mode::drawing), first) << text;
        }
    }
}

// The text of 300 characters is cut to what the length byte holds; the records after it stay
// whole.
TEST_F(DimensionRecordTest, LongValueTextIsCutToItsLengthByte)
{
    C_dim_record r = sampleDimRecord(dimensionKinds[0]);
    r.text = std::string(300, '7').c_str();
    r.ps = 0x10;
    CDIMENSION d(r);
    auto back = readDimension(written(d, T_output_mode::drawing));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRecord().text.length(), 255);
    EXPECT_EQ(back->getRecord().note, "1.18");
}

// Output modes 2 and 3 write the short record of a simple dimension, without the export marks;
// the dimension itself keeps them.
TEST_F(DimensionRecordTest, ExchangeModesWriteTheShortRecord)
{
    C_dim_record r = sampleDimRecord(dimensionKinds[5]); // diameter, hv 0x20
    r.arrowType = 0x92;
    CDIMENSION d(r);
    // Only the DXF converter's record loses the diameter's inside mark.
    EXPECT_EQ(dimensionPayload(d, T_output_mode::dxf), asText(goldenPayload({"", 4, 0}, false)));
    EXPECT_EQ(dimensionPayload(d, T_output_mode::iges),
              asText(goldenPayload(dimensionKinds[5], false)));
    EXPECT_EQ(d.getHv(), 0x20);
    EXPECT_EQ(d.getRecord().arrowType, 0x92);
    // A turned horizontal dimension goes as an aligned one.
    r.arrowType = 2;
    r.type = 0;
    r.hv = 0x01;
    r.angle = 0.1;
    CDIMENSION turned(r);
    const std::string shortRecord = dimensionPayload(turned, T_output_mode::iges);
    EXPECT_EQ(static_cast<uint8_t>(shortRecord[111]), 0);
    EXPECT_EQ(static_cast<uint8_t>(dimensionPayload(turned, T_output_mode::drawing)[111]), 0x01);
}

// Which output modes write a record at all, or the group that replaces the dimension in the
// exchange converters' files; the translator file's plain elements are left out of it.
TEST_F(DimensionRecordTest, OutputModesDecideTheRecord)
{
    struct Case
    {
        int kindIndex;
        int8_t nc;
        T_output_mode mode;
        int asGroup;
        bool writes;
    };
    const Case cases[] = {
        {1, 0, T_output_mode::drawing, 0, true}, {9, 0, T_output_mode::browser, 0, true},
        {1, 0, T_output_mode::dxf, 0, true}, {1, 0, T_output_mode::dxf, 1, true},
        {3, 0, T_output_mode::dxf, 0, true}, {2, 0, T_output_mode::dxf, 0, true},
        {1, 2, T_output_mode::dxf, 0, true}, {3, 0, T_output_mode::iges, 0, true},
        {1, 2, T_output_mode::iges, 0, true}, {9, 0, T_output_mode::iges, 0, true},
        {1, 0, T_output_mode::curves, 0, false}, {1, 0, T_output_mode::sheetMetal, 0, false},
        {1, 0, T_output_mode::tiff, 0, false}, {9, 0, T_output_mode::dwgTranslator, 0, true},
        {7, 0, T_output_mode::dxfTranslator, 0, true},
        {1, 4, T_output_mode::igesTranslator, 0, true},
        {1, 0, T_output_mode::dwgTranslator, 0, true},
        {3, 2, T_output_mode::igesTranslator, 0, true},
    };
    for (const Case &c : cases) {
        settings().setDxfDimensionAsGroup(c.asGroup);
        C_dim_record r = sampleDimRecord(dimensionKinds[c.kindIndex]);
        r.nc = c.nc;
        CDIMENSION d(r);
        EXPECT_EQ(!written(d, c.mode).empty(), c.writes)
            << dimensionKinds[c.kindIndex].name << " mode " << c.mode;
    }
}

// The later block of the record came with the versions; older files get its fields from the
// conversions.
TEST_F(DimensionRecordTest, OlderVersionsAreConverted)
{
    struct Case
    {
        const char *what;
        int version;
        int8_t nc;
        int8_t hv;
        uint8_t type;
        double scaleFactor;
        double lld;
        double angle;
        // expected
        double readAngle;
        double textDirection;
        double textDistance;
        double dtd;
        int8_t ps;
        int8_t readHv;
        double arcSpan;
        uint8_t frameKind;
        uint8_t radiusForm;
        double scaleFactor2;
    };
    const double t = 0.5; // the stored angle of the conversions
    const double polarHorizontal = 1.5 / std::fabs(std::sin(t));
    const double polarVertical = std::hypot(1.5, std::tan(t) * 1.5);
    const Case cases[] = {
        {"470 inch, polar, horizontal", 470, 4, 1, 0, 0.03937007874015748, 12.5, t,
         0, pi / 2, 1.5, -1.5, int8_t(0x80), 1, 0, 0, 0, 0},
        {"470 polar, not horizontal", 470, 4, 0, 0, 1, -2, t, 0, 0, 1.5, 1.5, 0, 0, 0, 0, 0, 0},
        {"500 vertical", 500, 0, 2, 0, 0.001, 12.5, t, pi / 2, t, 0, 1.5, 0, 2, 0, 0, 0, 0},
        {"500 diameter", 500, 0, 0, 4, 1, 12.5, t, pi / 4, t, 0, 1.5, 0, 0x20, 0, 0, 0, 0},
        {"650 polar horizontal", 650, 4, 1, 0, 1, 12.5, t, 0, t, polarHorizontal, 1.5, 0, 1,
         0, 0, 0, 0},
        {"650 polar", 650, 4, 0, 0, 1, 12.5, t, pi / 2, t, polarVertical, 1.5, 0, 0, 0, 0, 0, 0},
        {"650 chained", 650, 2, 0, 0, 1, 12.5, t, pi / 2, t, 0, 1.5, 0, 0, 0, 0, 0, 0},
        {"680", 680, 4, 1, 0, 1, 12.5, t, t, 0.25, 4, 1.5, 0, 1, 0, 1, 0, 0},
        {"700", 700, 0, 0, 0, 1, 12.5, t, t, 0.25, 4, 1.5, 0, 0, 1.25, 1, 0, 0},
        {"850", 850, 0, 0, 0, 1, 12.5, t, t, 0.25, 4, 1.5, 0, 0, 1.25, 1, 0, 0.5},
        {"900", 900, 0, 0, 0, 1, 12.5, t, t, 0.25, 4, 1.5, 0, 0, 1.25, 1, 1, 0.5},
    };
    for (const Case &c : cases) {
        const int v = c.version;
        const Bytes fixed = join(
            {float64(10), float64(20), float64(40), float64(50), int32(0), {0}, int32(0), {0},
             float64(5), float64(6), float64(c.lld), float64(1.5), float64(c.scaleFactor),
             float64(0.5), float64(c.angle), float64(3),
             {2, 0, static_cast<uint8_t>(c.nc), 0, c.type, static_cast<uint8_t>(c.hv), 0},
             float32(3.5f), float32(0.25f)});
        Bytes block;
        if (v >= 610)
            block = join({float64(0.5), float64(2.5), int16(3), int16(2)});
        if (v >= 680)
            block = join({block, float64(0.25), float64(4)});
        if (v >= 700)
            block = join({block, float64(0.125), float64(1.25)});
        if (v >= 680)
            block = join({block, {1}});
        if (v >= 900)
            block = join({block, {1}});
        if (v >= 800)
            block = join({block, float64(0.5)});
        Bytes strings = join({text16("mass"), text16("30.00"), text16(""), text16(""), {0},
                              text16("")});
        if (v >= 800)
            strings = join({strings, text16("1.18")});
        CDIMENSION header(C_dim_record{});
        const std::string whole = written(header, T_output_mode::drawing);
        const std::string head =
            whole.substr(0, whole.size() - dimensionPayload(header, T_output_mode::drawing).size());
        setReadVersion(v);
        auto back = readDimension(head + asText(join({fixed, block, strings})));
        setReadVersion(902);
        ASSERT_NE(back, nullptr) << c.what;
        const C_dim_record &r = back->getRecord();
        EXPECT_NEAR(r.angle, c.readAngle, 1e-12) << c.what;
        EXPECT_NEAR(r.textDirection, c.textDirection, 1e-12) << c.what;
        EXPECT_NEAR(r.textDistance, c.textDistance, 1e-9) << c.what;
        EXPECT_EQ(r.dtd, c.dtd) << c.what;
        EXPECT_EQ(r.ps, c.ps) << c.what;
        EXPECT_EQ(r.hv, c.readHv) << c.what;
        EXPECT_EQ(r.arcSpan, c.arcSpan) << c.what;
        EXPECT_EQ(r.frameKind, c.frameKind) << c.what;
        EXPECT_EQ(r.radiusForm, c.radiusForm) << c.what;
        EXPECT_EQ(r.scaleFactor2, c.scaleFactor2) << c.what;
        EXPECT_EQ(r.axoType, v >= 610 ? 3 : 0) << c.what;
        EXPECT_STREQ(r.note.c_str(), v >= 800 ? "1.18" : "") << c.what;
        EXPECT_EQ(r.text, "30") << c.what;
        EXPECT_EQ(back->getDecimals(), 2) << c.what;
    }
}

// The dimension measures from point 1 of a to point 2 of b, related to both as the program
// relates a dimension to what it measures.
void measureFromTo(CDIMENSION &dimension, C_geometric *a, C_geometric *b)
{
    C_dim_record &r = *dimension.getDimRecord();
    r.e1 = a;
    r.of1 = 1;
    r.e2 = b;
    r.of2 = 2;
    dimension.relate(-1, a);
    dimension.relate(-1, b);
}

// A dimension finds its lines again after a load; a reference to an element the dimension is
// not related to is none.
TEST_F(DimensionRecordTest, ReferencesAreResolvedAfterTheLoad)
{
    C_group *root = database->getRootGroup();
    auto *a = new CLINE(C_point(10, 0), C_point(10, 30));
    auto *b = new CLINE(C_point(40, 0), C_point(40, 30));
    auto *related = new CDIMENSION(sampleDimRecord(dimensionKinds[0]));
    measureFromTo(*related, a, b);
    for (C_geometric *element : std::initializer_list<C_geometric *>{a, b, related}) {
        element->link(root);
        root->growBox(element);
    }
    ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    // The same dimension without its relations.
    auto *unrelated = new CDIMENSION(sampleDimRecord(dimensionKinds[0]));
    unrelated->getDimRecord()->e1 = a;
    unrelated->getDimRecord()->of1 = 1;
    unrelated->getDimRecord()->e2 = b;
    unrelated->link(root);
    ASSERT_EQ(saveDrawing(path("c.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(path("c.kvd").c_str(), nullptr), 0);
    std::vector<C_geometric *> loaded;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        loaded.push_back(member);
    ASSERT_EQ(loaded.size(), 4u);
    const C_dim_record &first = static_cast<CDIMENSION *>(loaded[2])->getRecord();
    EXPECT_EQ(first.e1, loaded[0]);
    EXPECT_EQ(first.e2, loaded[1]);
    const C_dim_record &second = static_cast<CDIMENSION *>(loaded[3])->getRecord();
    EXPECT_EQ(second.e1, nullptr);
    EXPECT_EQ(second.e2, nullptr);
    EXPECT_EQ(second.of1, 1);
    // A referenced element that goes is no longer referenced.
    loaded[0]->unlink();
    delete loaded[0];
    EXPECT_EQ(first.e1, nullptr);
    EXPECT_EQ(first.of1, 0);
    EXPECT_EQ(first.e2, loaded[1]);

    newDrawing();
    ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0);
    ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))));
}

// A dimension can come before its elements in the file: an erased element hands its point to an
// element drawn after the dimension. The load finds that element too, and so does a copy; a
// relation that only the dimension names, as a damaged file may hold, leaves no reference behind.
TEST_F(DimensionRecordTest, ReferencesToElementsLaterInTheFileAreResolvedToo)
{
    C_group *root = database->getRootGroup();
    auto *dimension = new CDIMENSION(sampleDimRecord(dimensionKinds[0]));
    auto *a = new CLINE(C_point(10, 0), C_point(10, 30));
    auto *b = new CLINE(C_point(40, 0), C_point(40, 30));
    measureFromTo(*dimension, a, b);
    for (C_geometric *element : std::initializer_list<C_geometric *>{dimension, a, b}) {
        element->link(root);
        root->growBox(element);
    }
    ASSERT_EQ(saveDrawing(path("later.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
    b->getRelations().removeEntry(1, dimension);
    ASSERT_EQ(saveDrawing(path("one-sided.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(path("later.kvd").c_str(), nullptr), 0);
    C_group_iterator members(database->getRootGroup());
    auto *read = static_cast<CDIMENSION *>(members.next());
    C_geometric *readA = members.next();
    C_geometric *readB = members.next();
    EXPECT_EQ(read->getRecord().e1, readA);
    EXPECT_EQ(read->getRecord().e2, readB);
    ASSERT_EQ(saveDrawing(path("again.kvd").c_str(), T_output_mode::drawing, 1, 0), 0);
    EXPECT_EQ(withoutDates(fileText(path("again.kvd"))), withoutDates(fileText(path("later.kvd"))));
    // A copy of the layer copies them in the same order.
    const int layer = read->getLayer();
    database->copyLayer(layer, layer + 1);
    auto *copy = static_cast<CDIMENSION *>(members.next());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLayer(), layer + 1);
    EXPECT_EQ(copy->getRecord().e1, members.next());
    EXPECT_EQ(copy->getRecord().e2, members.next());
    EXPECT_NE(copy->getRecord().e2, nullptr);

    newDrawing();
    ASSERT_EQ(loadDrawing(path("one-sided.kvd").c_str(), nullptr), 0);
    C_group_iterator damaged(database->getRootGroup());
    read = static_cast<CDIMENSION *>(damaged.next());
    EXPECT_EQ(read->getRecord().e1, damaged.next());
    EXPECT_EQ(read->getRecord().e2, nullptr);
}

// A hatch bounds its area with curves: a dimension among its members, which a damaged file may
// hold, is left out when the drawing is read, so that the hatch lines do not measure its text.
TEST_F(DimensionRecordTest, ADimensionInsideAHatchIsLeftOut)
{
    auto *hatch = new C_hatch;
    for (const auto &[from, to] : {std::pair{C_point(0, 0), C_point(40, 0)},
                                   {C_point(40, 0), C_point(40, 30)},
                                   {C_point(40, 30), C_point(0, 0)}})
        (new CLINE(from, to))->link(hatch);
    (new CDIMENSION(sampleDimRecord(dimensionKinds[0])))->link(hatch);
    hatch->link(database->getRootGroup());
    ASSERT_EQ(saveDrawing(path("hatch.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(path("hatch.kvd").c_str(), nullptr), 0);
    C_group_iterator top(database->getRootGroup());
    C_geometric *read = top.next();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->type(), C_hatch::typeCode);
    C_group_iterator members(read->asGroup());
    int lines = 0;
    while (C_geometric *member = members.next()) {
        EXPECT_NE(member->type(), CDIMENSION::typeCode);
        ++lines;
    }
    EXPECT_EQ(lines, 3);
}

// Damaged records: cut short anywhere, the record is refused; huge or NaN numbers and string
// lengths that run past the end are read without harm.
TEST_F(DimensionRecordTest, DamagedRecordsAreRefusedOrReadWithoutHarm)
{
    CDIMENSION d(sampleDimRecord(dimensionKinds[0]));
    const std::string whole = written(d, T_output_mode::drawing);
    const size_t head = whole.size() - asText(goldenPayload(dimensionKinds[0], true)).size();
    for (size_t cut = head; cut < whole.size(); cut += 7) {
        bool ok = true;
        std::unique_ptr<C_geometric> read = readBack(whole.substr(0, cut), ok);
        EXPECT_FALSE(ok) << cut;
    }
    std::string hostile = whole;
    const std::string nan = asText(float64(std::nan("")));
    const std::string huge = asText(float64(1e308));
    hostile.replace(head + 58, 8, huge);  // lld
    hostile.replace(head + 90, 8, nan);   // angle
    hostile.replace(head + 113, 4, asText(float32(std::nanf(""))));
    hostile.replace(head + 183, 2, asText(int16(-1))); // font length
    bool ok = true;
    std::unique_ptr<C_geometric> read = readBack(hostile, ok);
    EXPECT_FALSE(ok);
    hostile.replace(head + 183, 2, asText(int16(0x7fff)));
    read = readBack(hostile, ok);
    EXPECT_FALSE(ok);
    // Versions before the block: a NaN angle of an NC dimension gives a NaN offset, no more.
    setReadVersion(470);
    std::string old = whole.substr(0, head + 121) + asText(join({text16(""), int16(0x1ff)}));
    old[head + 108] = 0x04;
    read = readBack(old.replace(head + 90, 8, nan), ok);
    setReadVersion(902);
    EXPECT_FALSE(ok);
}

} // namespace

namespace {

class DimensionTranslatorTest : public DimensionRecordFixture
{
protected:
    // The lines of the measure record after its head, up to the dimension's pieces.
    std::vector<std::string> measureLines(CDIMENSION &d)
    {
        std::vector<std::string> lines;
        std::istringstream text(dimensionPayload(d, T_output_mode::dwgTranslator));
        for (std::string line; std::getline(text, line) && !line.starts_with("#d_") &&
                               !line.starts_with("@");)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(DimensionTranslatorTest, EveryKindWritesItsGoldenMeasureRecord)
{
    struct Case
    {
        int kindIndex;
        const char *keyword;
    };
    const Case cases[] = {{0, "#pointpointhor"}, {1, "#plc1plc2"},   {2, "#arclength"},
                          {3, "#angle3points"},  {4, "#radiusofsect"}, {5, "#diamofcircle"},
                          {6, "#plc1plc2"},      {8, "#plc1plc2"},   {10, "#pointpointvert"}};
    for (const Case &c : cases) {
        const DimensionKind &kind = dimensionKinds[c.kindIndex];
        CDIMENSION d(sampleDimRecord(kind));
        C_point a, b;
        d.getLinePoint(a, 1);
        d.getLinePoint(b, 2);
        const int k = kind.type & 0x7f;
        const std::vector<std::string> points = valueLines({10, 20, 40, 20, 10, 20, 40, 20});
        std::vector<std::string> values = points;
        if (k == 1)
            values = joinLines({values, valueLines({5, 6})});
        if (k != 2)
            values = joinLines({values, valueLines({a.x, a.y, b.x, b.y})});
        if (k == 1 || (kind.hv & 0x10) != 0)
            values = joinLines({values, valueLines({12.5})});
        std::vector<std::string> arrows = {"#right", "#left", "#right_arrow", "#left_arrow"};
        if (k == 2)
            arrows = {"#is_longmeasure", "#arrow"};
        if (k == 8)
            arrows = {"#no_right", "#left", "#no_right_arrow", "#left_arrow"};
        const std::vector<std::string> expected = joinLines(
            {k == 2 ? std::vector<std::string>{"#0", "#end"}
                    : std::vector<std::string>{"#0", "#0", "#end"},
             {c.keyword}, values,
             {"#no_pretext", k == 1 ? "#no_symbol" : "#diam", "#no_posttext", "#comment",
              "#inside_text", "#not_translated", "#box_control", "#no_line", "#0"},
             arrows});
        EXPECT_EQ(measureLines(d), expected) << kind.name;
    }
}

// The option and arrow keywords by the fields they follow; the element keeps its record.
TEST_F(DimensionTranslatorTest, OptionAndArrowKeywordsFollowTheRecord)
{
    struct Case
    {
        const char *what;
        void (*change)(C_dim_record &);
        const char *line;
        bool present;
    };
    const Case cases[] = {
        {"turned horizontal", [](C_dim_record &r) { r.angle = 0.1; }, "#plc1plc2", true},
        {"suffix |", [](C_dim_record &r) { r.suffix = "|"; }, "#no_comment", true},
        {"suffix @", [](C_dim_record &r) { r.suffix = "@"; }, "#no_comment", true},
        {"pct -0.2", [](C_dim_record &r) { r.pct = -0.2; }, "#outside_text", true},
        {"pct 1", [](C_dim_record &r) { r.pct = 1.0; }, "#inside_text", true},
        {"prefix M", [](C_dim_record &r) { r.prefix = 'M'; }, "#pretext", true},
        {"square", [](C_dim_record &r) { r.prefix = '{'; }, "#square", true},
        {"almost", [](C_dim_record &r) { r.prefix = 0x7f; }, "#almost", true},
        {"one tolerance", [](C_dim_record &r) { r.toleranced = 1; }, "#minismax", true},
        {"two tolerances", [](C_dim_record &r) { r.toleranced = 4; }, "#minandmax", true},
        {"no frame", [](C_dim_record &r) { r.frameKind = 0; }, "#meas_nul", true},
        {"raw", [](C_dim_record &r) { r.frameKind = 3; }, "#meas_raw", true},
        {"no arrows", [](C_dim_record &r) { r.arrowType = 0x93; }, "#no_left_arrow", true},
        {"chained, wide text", [](C_dim_record &r) {
             r.nc = 2;
             r.p2 = C_point(11, 20);
         }, "#no_left_arrow", true},
        {"chained, room", [](C_dim_record &r) { r.nc = 2; }, "#left_arrow", true},
        {"chained, room for the text only", [](C_dim_record &r) {
             r.nc = 2;
             r.text = "1";
             r.prefix = 0;
             r.suffix = "";
             r.p2 = C_point(17, 20);
         }, "#no_left_arrow", true},
    };
    for (const Case &c : cases) {
        C_dim_record r = sampleDimRecord(dimensionKinds[0]);
        c.change(r);
        CDIMENSION d(r);
        const std::vector<std::string> lines = measureLines(d);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), c.line) != lines.end(), c.present)
            << c.what;
        EXPECT_EQ(d.getHv(), 0x01) << c.what;
    }
}

// An angle between lines names them so.
TEST_F(DimensionTranslatorTest, AngleBetweenLinesIsNamedSo)
{
    CLINE line(C_point(0, 0), C_point(10, 0));
    CDIMENSION angle(sampleDimRecord(dimensionKinds[3]));
    angle.getDimRecord()->e1 = &line;
    angle.getDimRecord()->of1 = 1;
    EXPECT_EQ(measureLines(angle)[3], "#angle2lines");
    angle.getDimRecord()->e1 = nullptr;
}

} // namespace
