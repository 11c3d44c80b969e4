/*
 * Tests field texts, which keep a placeholder's name and the number worked out from it while their
 * own text string is empty. The name rules come first, then the two conversions that put field
 * texts in place of plain texts in a group tree. The rest follows a field text through copying,
 * its drawing record and the plain text other modes write, and ends with its slot in a table
 * indexed by field number.
 */
#include "annotation/field_text.h"
#include "database/group.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class FieldTextTest : public TextFixture
{
};

// A field text made from a text whose string is the name.
C_field_text fieldNamed(const char *name)
{
    return C_field_text(C_text(sampleAttributes, sampleParams(C_point(10, 20), 0.0, name)));
}

// The word gives a base and the last character is added to it: nam3 is 60 + 3, date1 is 50 + 1,
// ind4 is 30 + 4. Letters after text continue past 9, so textB is 11; feldA starts at 19 and feldL
// reaches 30. A name of no known form, or an empty one, gives 0.
TEST_F(FieldTextTest, FieldNumbersFollowTheName)
{
    const struct
    {
        const char *name;
        int number;
    } cases[] = {
        {"nam3\n", 63},  {"date1\n", 51}, {"change2\n", 42}, {"ind4\n", 34}, {"text7\n", 7},
        {"textB\n", 11}, {"feldA\n", 19}, {"feldL\n", 30},   {"F12\n", 12},  {"F60\n", 60},
        {"textF\n", 15}, {"other\n", 0},  {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fieldNumberOf(c.name), c.number) << c.name;
}

// Texts end with their line end, which the lengths of the title-block forms count.
TEST_F(FieldTextTest, PlaceholderFormsAcceptOnlyTheirNumbersLettersAndLengths)
{
    // The cases sit at the edges of each form: F takes 60 but neither 0 nor 61, ind stops at 8,
    // text at F and feld at L. date12 fails for its extra character.
    const struct
    {
        const char *text;
        bool marker;
        bool titleBlock;
    } cases[] = {
        {"F60\n", true, false},    {"F61\n", false, false},   {"F0\n", false, false},
        {"text9\n", false, true},  {"textA\n", false, true},  {"textG\n", false, false},
        {"text0\n", false, false}, {"ind8\n", false, true},   {"ind9\n", false, false},
        {"change1\n", false, true}, {"date1\n", false, true}, {"date12\n", false, false},
        {"nam3\n", false, true},   {"feldL\n", false, true},  {"feldM\n", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isFieldMarker(C_string(c.text)), c.marker) << c.text;
        EXPECT_EQ(isTitleBlockPlaceholder(C_string(c.text)), c.titleBlock) << c.text;
    }
}

// Each conversion replaces only its own placeholders, in the group that held the text.
TEST_F(FieldTextTest, ConversionsReplacePlaceholderTextsInTheirGroups)
{
    C_group drawing;
    auto addText = [](C_group &group, const char *content) {
        (new C_text(sampleAttributes, sampleParams(C_point(10, 20), 0.0, content)))->link(&group);
    };
    addText(drawing, "F12");
    addText(drawing, "F61");
    auto *nested = new C_group;
    nested->link(&drawing);
    addText(*nested, "nam3");
    addText(*nested, "Welle");

    // Only F12 converts here. F61 is above the highest marker number, and nam3 waits for the
    // second call, which takes the title-block names.
    EXPECT_EQ(convertFieldMarkers(drawing), 1);
    EXPECT_EQ(convertTitleBlockFields(drawing), 1);
    std::vector<std::string> found;
    C_group_deep_iterator below(&drawing);
    // The iterator goes down into the nested group and returns its members but not the group
    // itself, so whatever is no field text can be cast to C_text.
    while (C_geometric *element = below.next()) {
        auto *field = dynamic_cast<C_field_text *>(element);
        found.push_back(field ? std::to_string(field->getFieldNumber()) +
                                    (field->getGroup() == nested ? " nested" : "")
                              : std::string(static_cast<C_text *>(element)->getText().c_str()));
    }
    // The field texts take the places of the texts, so the drawing order stays.
    EXPECT_EQ(found, (std::vector<std::string>{"12", "F61\n", "63 nested", "Welle\n"}));
}

TEST_F(FieldTextTest, TakesTheNameAndKeepsTheBoxOfTheText)
{
    const C_text text(sampleAttributes, sampleParams(C_point(10, 20), 0.0, "date2"));
    C_field_text field(text);
    EXPECT_STREQ(field.getFieldName().c_str(), "date2\n");
    EXPECT_EQ(field.getFieldNumber(), 52);
    // The string is empty, yet the box must equal that of the original text, so the box cannot
    // come from the string.
    EXPECT_EQ(field.getText().length(), 0);
    EXPECT_EQ(field.getBoxCorners(), text.getBoxCorners());
    EXPECT_EQ(field.getPen(), 7);
    EXPECT_EQ(field.getLayer(), 12);

    C_address_map map;
    for (const std::unique_ptr<C_geometric> &copy :
         {std::unique_ptr<C_geometric>(field.copy()), std::unique_ptr<C_geometric>(field.copyWithMap(map))}) {
        auto *same = dynamic_cast<C_field_text *>(copy.get());
        ASSERT_NE(same, nullptr);
        EXPECT_STREQ(same->getFieldName().c_str(), "date2\n");
        EXPECT_EQ(same->getFieldNumber(), 52);
    }
}

TEST_F(FieldTextTest, ModeOneRecordCarriesNameAndNumber)
{
    C_field_text field = fieldNamed("nam1");
    const std::string record = payload(field, T_output_mode::drawing, C_field_text::typeCode);
    const Bytes text = join({float64(10), float64(20), float64(0), float32(0.0f), float32(2.5f),
                             float32(1.0f), float32(0.2f), float32(1.0f), {0, 0}, int16(1),
                             int16(4), text16(""), text16("")});
    EXPECT_EQ(record, asText(join({text, text16("nam1\n"), int16(61)})));
    EXPECT_EQ(static_cast<uint8_t>(written(field, T_output_mode::drawing)[4]),
              C_field_text::typeCode);

    bool ok = false;
    const auto read = readBack(written(field, T_output_mode::drawing), ok);
    ASSERT_TRUE(ok);
    auto *back = dynamic_cast<C_field_text *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getFieldName().c_str(), "nam1\n");
    EXPECT_EQ(back->getFieldNumber(), 61);
    EXPECT_EQ(back->getBoxCorners(), field.getBoxCorners());

    // Cut inside the field name: damage.
    const std::string whole = written(field, T_output_mode::drawing);
    // The number fills the last two bytes, so dropping four reaches into the name. ok is still
    // true from the first read, so the false must come from this one.
    readBack(whole.substr(0, whole.size() - 4), ok);
    EXPECT_FALSE(ok);
}

TEST_F(FieldTextTest, OtherModesWriteAnOrdinaryText)
{
    C_field_text field = fieldNamed("F7");
    for (T_output_mode mode : {T_output_mode::dxf, T_output_mode::iges}) {
        const std::string record = written(field, mode);
        EXPECT_EQ(static_cast<uint8_t>(record[4]), C_text::typeCode) << mode;
        bool ok = false;
        const auto read = readBack(record, ok);
        ASSERT_TRUE(ok) << mode;
        EXPECT_EQ(read->type(), C_text::typeCode) << mode;
        EXPECT_EQ(dynamic_cast<C_field_text *>(read.get()), nullptr) << mode;
    }
    const std::string translator = written(field, T_output_mode::dwgTranslator);
    EXPECT_EQ(translator.find("F7"), std::string::npos);
    EXPECT_NE(translator.find("#str\n#2\n#\n"), std::string::npos) << translator;
}

TEST_F(FieldTextTest, RegistersInsideTheTableOnly)
{
    // With 50 slots, F12 goes to slot 12 and other, whose number is 0, to slot 0. nam1 has number
    // 61, past the end, and must be left out; the plain text registers nothing. That leaves 48
    // empty slots.
    std::vector<C_geometric *> table(50, nullptr);
    C_field_text inside = fieldNamed("F12");
    C_field_text beyond = fieldNamed("nam1");
    C_field_text other = fieldNamed("other");
    C_text plain(sampleAttributes, sampleParams());
    for (C_geometric *element : std::vector<C_geometric *>{&inside, &beyond, &other, &plain})
        element->registerField(table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(table[12], &inside);
    EXPECT_EQ(table[0], &other);
    EXPECT_EQ(std::count(table.begin(), table.end(), nullptr), 48);
}

} // namespace
