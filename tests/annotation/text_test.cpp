/*
 * Checks what a text element computes, writes, reads and draws: its box, pen and layer, its
 * records in the output modes, damaged and older records, and its style operations. Written
 * records are compared with bytes from samplePayload once the fixture has cut off the attribute
 * header, or go through a file and back by readBack. Drawing is checked with a display that logs
 * operations as lines. Pen, layer, placement and output depend on global settings, so a test has
 * to make its settings calls before it builds or uses the element concerned.
 */
#include "annotation/field_text.h"
#include "annotation/text.h"
#include "settings/layer_table.h"
#include "elements/line.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "text_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::numbers::pi;

// The recording display with the text operation logged as well.
class TextRecordingDisplay : public C_recording_display
{
public:
    // The text goes into the entry with its closing line break, so an entry for the sample text
    // has a break between the digits and the pen.
    void text(const C_text_params &params, const C_pen_record &pen, T_drawmode mode) override
    {
        lines.push_back("text " + std::string(params.text.c_str()) + " pen " +
                        std::to_string(pen.pen) + " mode " + std::to_string(mode));
    }
    // Counts the entries that begin with start. rfind from position 0 can match only at index 0,
    // so this is a prefix test, and each comparison adds 1 or 0.
    int count(const std::string &start) const
    {
        int n = 0;
        for (const std::string &line : lines)
            n += line.rfind(start, 0) == 0;
        return n;
    }
};

// The main canvas for one test; the process has none before and after it.
class MainDisplayScope
{
public:
    // Only the pointer is passed on, so the display must outlive this scope. Declared before it,
    // the display is destroyed after the destructor has cleared the main display.
    explicit MainDisplayScope(C_display *display) { setMainDisplay(display); }
    ~MainDisplayScope() { setMainDisplay(nullptr); }
};

// The record after the attribute header of the sample text (no font, the text as given).
Bytes samplePayload(const std::string &text)
{
    // This is the order in the file: position and angle as doubles, five floats, two single bytes,
    // the two counts as 16-bit numbers, then font and text. The part before the font takes 24 + 20
    // + 2 + 4 = 50 bytes. The counts stay 1 and 10 whatever text is passed in.
    return join({float64(10), float64(20), float64(0), float32(0.0f), float32(2.5f),
                 float32(1.0f), float32(0.2f), float32(1.0f), {0, 0}, int16(1), int16(10),
                 text16(""), text16(text)});
}

class TextTest : public TextFixture
{
};

// ---- the box ----

TEST_F(TextTest, BoxCornersLieHalfAGapOutsideTheBlock)
{
    struct Case
    {
        double angle;
        C_point c0, c1, c2, c3;
    };
    // Unturned: W = 10 x 0.7 x 2.5 x 1.2 = 21, B = 5, c0 = P + (-0.175, 1.25).
    const Case cases[] = {
        {0.0, {9.825, 21.25}, {9.825, 26.25}, {30.825, 26.25}, {30.825, 21.25}},
        {pi / 2, {8.75, 19.825}, {3.75, 19.825}, {3.75, 40.825}, {8.75, 40.825}},
    };
    // A quarter turn makes the offset (-0.175, 1.25) into (-1.25, -0.175), which puts c0 at (8.75,
    // 19.825). Seen along the text, the corners run from lower left over upper left and upper
    // right to lower right, so c0 to c1 is the height 5 and c0 to c3 the width 21.
    for (const Case &c : cases) {
        const C_text text(sampleAttributes, sampleParams(C_point(10, 20), c.angle));
        const std::array<C_point, 4> corners = text.getBoxCorners();
        const C_point expected[] = {c.c0, c.c1, c.c2, c.c3};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, expected[i].x, 1e-6) << c.angle << " c" << i;
            EXPECT_NEAR(corners[i].y, expected[i].y, 1e-6) << c.angle << " c" << i;
        }
        EXPECT_NEAR(text.boxCentre().x, (c.c0.x + c.c2.x) / 2, 1e-6);
        EXPECT_NEAR(text.boxCentre().y, (c.c0.y + c.c2.y) / 2, 1e-6);
        // cornerOffset leads from c0 back to the position. It has to turn with the text, or the
        // second case would miss (10, 20).
        const C_point back = corners[0] + text.cornerOffset();
        EXPECT_NEAR(back.x, 10, 1e-9);
        EXPECT_NEAR(back.y, 20, 1e-9);
    }
    const C_text text(sampleAttributes, sampleParams());
    // A width passed in replaces the one that follows from the characters, so c3 lies 4 units from
    // c0 and not 21.
    EXPECT_NEAR(text.getBoxCorners(4.0)[3].x, 9.825 + 4.0, 1e-6);
}

// ---- construction ----

TEST_F(TextTest, PenFollowsTheHeightWhenCoupled)
{
    struct Case
    {
        float height;
        int ownPen;
        int pen;
    };
    // A height exactly on the limit takes the higher pen: 3.4 gives pen 1, 3.5 gives pen 2. From
    // 28 on, a higher pen of its own is kept, so 3 becomes 8 but 12 stays 12; at 27.9 the same 12
    // is still replaced by 7.
    const Case cases[] = {
        {3.4f, 1, 1}, {3.5f, 1, 2}, {5.0f, 1, 3},  {7.0f, 1, 4},  {10.0f, 1, 5},
        {14.0f, 1, 6}, {20.0f, 1, 7}, {28.0f, 3, 8}, {30.0f, 12, 12}, {27.9f, 12, 7},
    };
    settings().setPenByTextHeight(1);
    for (const Case &c : cases) {
        C_attributes attributes = sampleAttributes;
        attributes.pen = static_cast<uint8_t>(c.ownPen);
        C_text_params p = sampleParams();
        p.height = c.height;
        C_text text(attributes, p);
        // The constructor with given attributes leaves the pen as it is, so the coupling takes
        // effect only through this call.
        text.penByHeight();
        EXPECT_EQ(text.getPen(), c.pen) << c.height;
    }
    settings().setPenByTextHeight(0);
    C_text_params p = sampleParams();
    p.height = 20.0f;
    C_text text(sampleAttributes, p);
    text.penByHeight();
    EXPECT_EQ(text.getPen(), 7);
}

TEST_F(TextTest, ConstructorsPlaceTheTextAndSetLineTypeAndLayer)
{
    C_defaults &s = settings();
    s.getCurrentAttributes()->lineType = 2;
    s.setTextLayer(33);
    s.setPenByTextHeight(1);
    // A text built from a point alone takes its height, factors and characters from this stored
    // style; the style's own position at the origin is not used.
    s.setTextParams(sampleParams(C_point(), 0.0));

    // The current line type 2 is not taken over: the text gets line type 0.
    const C_text fromParams(sampleParams());
    EXPECT_EQ(fromParams.getLineType(), 0);
    EXPECT_EQ(fromParams.getParams().position, C_point(10, 20));
    C_text layered(sampleParams());
    EXPECT_EQ(layered.getLayer(), 33);
    EXPECT_EQ(layered.getPen(), 1); // 2.5 high

    // From a point: c0 lies there, or with centred placement the box centre.
    const C_text atCorner(C_point(100, 50));
    EXPECT_EQ(atCorner.getBoxCorners()[0], C_point(100, 50));
    s.setCentredPlacement(1);
    const C_text centred(C_point(100, 50));
    EXPECT_EQ(centred.boxCentre(), C_point(100, 50));
    // From parameters and a point: the point is the middle of the block from the position.
    const C_text placed(sampleParams(), C_point(100, 50));
    // Half the block, 21 / 2 = 10.5 and 5 / 2 = 2.5, is taken off the point. As the middle is
    // counted from the position and not from c0, the box centre ends up at (99.825, 51.25), off
    // the point by the corner offset.
    EXPECT_NEAR(placed.getParams().position.x, 100 - 10.5, 1e-6);
    EXPECT_NEAR(placed.getParams().position.y, 50 - 2.5, 1e-6);

    // Centred placement is switched off first, since otherwise the box centre and not c0 would lie
    // at the point. The style's angle is 0, so the coordinate rotation alone gives the angle of
    // the text.
    s.setCentredPlacement(0);
    s.setCoordRotation(pi / 2);
    const C_text turned(C_point(100, 50));
    EXPECT_DOUBLE_EQ(turned.getParams().angle, pi / 2);
    EXPECT_EQ(turned.getBoxCorners()[0], C_point(100, 50));

    // Given attributes win over the settings: the text layer 33 and the pen coupling are still
    // set, yet layer 12 and pen 7 stay.
    C_text explicitAttributes(sampleAttributes, sampleParams());
    EXPECT_EQ(explicitAttributes.getLayer(), 12);
    EXPECT_EQ(explicitAttributes.getPen(), 7);
}

TEST_F(TextTest, LayerOperationsPreferTheTextLayer)
{
    settings().getCurrentAttributes()->layer = 40;
    const struct
    {
        int code;
        int layer;
        int result;
    } moves[] = {{C_text::typeCode, 5, 5}, {C_text::typeCode, 0, 12}, {11, 5, 12}};
    // The move takes effect only if the code is that of the text and the layer is not 0. Layer 0
    // and the foreign code 11 both leave the text on its layer 12.
    for (const auto &m : moves) {
        C_text text(sampleAttributes, sampleParams());
        text.objectToLayer(m.code, m.layer);
        EXPECT_EQ(text.getLayer(), m.result) << m.code << ' ' << m.layer;
    }
    // A text layer of 0 counts as not set, so the current layer 40 is used; 9 wins over it.
    for (const auto &[textLayer, layer] : {std::pair{0, 40}, {9, 9}}) {
        settings().setTextLayer(textLayer);
        C_text text(sampleAttributes, sampleParams());
        text.setLayerToWriteLayer();
        EXPECT_EQ(text.getLayer(), layer) << textLayer;
    }
}

// ---- records ----

TEST_F(TextTest, BinaryRecordHoldsTheParameterRecord)
{
    C_text text(sampleAttributes, sampleParams());
    for (T_output_mode mode :
         {T_output_mode::drawing, T_output_mode::iges, T_output_mode::titleBlock})
        EXPECT_EQ(payload(text, mode, C_text::typeCode), asText(samplePayload("0123456789\n")))
            << mode;
    // The byte at index 4 of a record holds the type code of the element.
    EXPECT_EQ(static_cast<uint8_t>(written(text, T_output_mode::drawing)[4]), C_text::typeCode);
    // These two modes have no record for a text: not even the attribute header is written.
    for (T_output_mode mode : {T_output_mode::curves, T_output_mode::padded})
        EXPECT_EQ(written(text, mode), "") << mode;
}

TEST_F(TextTest, OutputModeTwoNormalisesTheLineBreaks)
{
    // Carriage returns are dropped only when they stand directly before a line break, and then all
    // of a run; elsewhere they stay. A line without characters gets one space, so three breaks in
    // a row enclose two lines of one space each.
    const std::pair<const char *, const char *> cases[] = {
        {"ab\n", "ab\n"},
        {"\nab\n", " \nab\n"},
        {"a\n\n\nb\n", "a\n \n \nb\n"},
        {"a\r\nb\r\r\n", "a\nb\n"},
        {"a\rb\n", "a\rb\n"},
    };
    for (const auto &[text, normalised] : cases) {
        EXPECT_STREQ(normalisedText(text).c_str(), normalised) << text;
        C_text_params p = sampleParams();
        p.text = text;
        C_text element(sampleAttributes, p);
        const std::string record = payload(element, T_output_mode::dxf, C_text::typeCode);
        // The text is the last part of the record, so comparing the tail is enough and the fields
        // before it do not matter.
        EXPECT_EQ(record.substr(record.size() - std::string(normalised).size()), normalised);
        // The payload of an empty text is as long as everything in front of the characters, so the
        // rest is the text itself. The drawing mode writes it unchanged, carriage returns
        // included.
        EXPECT_EQ(payload(element, T_output_mode::drawing, C_text::typeCode)
                      .substr(samplePayload("").size()),
                  text);
    }
}

TEST_F(TextTest, TranslatorRecordOfOneLineAndOfABlock)
{
    C_text one(sampleAttributes, sampleParams());
    // The second group of four numbers is the box as left, right, bottom and top. The reference
    // point (10.7, 22.5) lies 0.875, that is 0.35 x the height 2.5, right of the left side and
    // 1.25 above the lower side.
    const std::string head = "#10.700000\n#22.500000\n#2.500000\n#0.000000\n"
                             "#9.825000\n#30.825000\n#21.250000\n#26.250000\n#mnone\n";
    // A single line is written as str with its number of characters and without the line break
    // that closes it in the element. The 21 before it is the box width.
    EXPECT_EQ(payload(one, T_output_mode::dwgTranslator, C_text::typeCode),
              head + "#0 \n#0.848057\n#21.000000\n#str\n#10\n#0123456789\n");

    C_text_params p = sampleParams(C_point(10, 20), 0.0, "ab\n\ncd\n");
    p.font = "std";
    C_text block(sampleAttributes, p);
    resetTranslatorState();
    // The font map is part of the translator state, so it is filled after the reset. Two entries
    // lead to std, and the one listed first, ISOCP, gives the name in the record.
    translatorState().fontMap = {{"ROMANS", "din"}, {"ISOCP", "std"}, {"OTHER", "std"}};
    const std::string record = payload(block, T_output_mode::dxfTranslator, C_text::typeCode);
    EXPECT_NE(record.find("#0 ISOCP\n"), std::string::npos) << record;
    // Several lines are written as a block: the line step 2.5 x (1 + 1) = 5, the number of lines,
    // then the lines, the empty one as a single space. Without the marker, find gives npos and
    // substr throws, so a record of the other kind fails as well.
    EXPECT_EQ(record.substr(record.find("#block")), "#block\n#5.000000\n#3\n#ab\n# \n#cd\n");
}

TEST_F(TextTest, TranslatorReferencePointWithNegativeLineAdvance)
{
    C_text_params p = sampleParams();
    p.lineAdvance = -0.5f;
    C_text text(sampleAttributes, p);
    const std::array<C_point, 4> c = text.getBoxCorners();
    const std::string record = payload(text, T_output_mode::dwgTranslator, C_text::typeCode);
    char expected[64];
    // With the negative advance the reference point lies one text height, 2.5, above c1. With the
    // sample's advance of 1 it lies below c1, at 22.5 against 26.25, while the share 0.875 in x is
    // the same. The corners come from the element, so the expected text follows its box.
    std::snprintf(expected, sizeof expected, "#%.6f\n#%.6f\n", c[1].x + 0.875, c[1].y + 2.5);
    EXPECT_EQ(record.substr(0, std::string(expected).size()), expected);
}

// With texts written as graphics, output mode 2 writes the strokes of the text's font as line
// records and no text record: here one stroke per 'A'.
TEST_F(TextTest, OutputModeTwoWritesTextsAsLinesWhenAsked)
{
    std::filesystem::create_directories(root / "lib" / "font");
    // The sample texts name no font, and their strokes come from this file std. 65 is the
    // character code of 'A', whose entry draws one line.
    writeLib("font/std", "Tolvix Font\n5.0 B\n65 1\n\n\n65 l 0 0 0 1000 ;\n");
    C_text one(sampleAttributes, sampleParams(C_point(10, 20), 0.0, "A\n"));
    C_text two(sampleAttributes, sampleParams(C_point(10, 20), 0.0, "AA\n"));
    settings().setTextsAsLines(1);
    const std::string oneStroke = written(one, T_output_mode::dxf),
                      twoStrokes = written(two, T_output_mode::dxf);
    // Guards the access to index 4 below; without it an empty record would be read out of range.
    ASSERT_GT(oneStroke.size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(oneStroke[4]), CLINE::typeCode);
    EXPECT_EQ(twoStrokes.size(), 2 * oneStroke.size());
    // The switch leaves the drawing mode alone, which still writes a text record. Once it is off,
    // the dxf mode does so again.
    EXPECT_EQ(static_cast<uint8_t>(written(two, T_output_mode::drawing)[4]), C_text::typeCode);
    settings().setTextsAsLines(0);
    EXPECT_EQ(static_cast<uint8_t>(written(two, T_output_mode::dxf)[4]), C_text::typeCode);
}

TEST_F(TextTest, ReadsItsRecordBack)
{
    // These values differ from the sample's, so a field that is skipped or read from the wrong
    // place shows up. The second line has 11 characters against 5 in the first and sets the
    // longest line.
    C_text_params p = sampleParams(C_point(-3.5, 1e6), 1.25, "first\nsecond line\n");
    p.slant = 0.25f;
    p.option = 2;
    p.reserved = 9;
    p.font = "DIN1";
    C_text text(sampleAttributes, p);
    bool ok = false;
    const auto read = readBack(written(text, T_output_mode::drawing), ok);
    ASSERT_TRUE(ok);
    // The cast below is valid only for this type, so another one has to stop the test here.
    ASSERT_EQ(read->type(), C_text::typeCode);
    auto *back = static_cast<C_text *>(read.get());
    EXPECT_TRUE(back->isaCopyOf(&text));
    EXPECT_EQ(back->getParams().reserved, 9);
    EXPECT_EQ(back->getParams().lineCount, 2);
    EXPECT_EQ(back->getParams().longestLine, 11);
    EXPECT_EQ(back->getPen(), 7);
}

// Reading a text whose font file is missing says so once, with the font's name; the next text
// naming it, and a text in the default font, say nothing.
TEST_F(TextTest, AMissingFontIsSaidOnceWithItsName)
{
    writeLib("messages_qt", "61\tNO FONT FILE\n");
    C_scripted_shell shell;
    C_text_params p = sampleParams();
    p.font = "nosuch";
    C_text missing(sampleAttributes, p);
    C_text plain(sampleAttributes, sampleParams());
    // The order carries the check: the first reading gives the message, the second names the same
    // font and stays silent, the third names none. The shell has to exist before the first reading
    // to catch the message.
    for (C_text *text : {&missing, &missing, &plain}) {
        bool ok = false;
        readBack(written(*text, T_output_mode::drawing), ok);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"nosuch: NO FONT FILE"}));
}

TEST_F(TextTest, UnscalesTheHeightOnRetrieveInModeThree)
{
    C_text text(sampleAttributes, sampleParams()); // element scale 0.5
    const std::string record = written(text, T_output_mode::iges);
    // One record is read twice. With the switch on, the height is multiplied by the element scale,
    // 2.5 x 0.5 = 1.25; with it off, the height comes back as written.
    for (const auto &[on, height] : {std::pair{0, 2.5f}, {1, 1.25f}}) {
        settings().setUnscaleOnRetrieve(static_cast<int16_t>(on));
        settings().setOutputMode(T_output_mode::iges);
        bool ok = false;
        const auto read = readBack(record, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(static_cast<C_text *>(read.get())->getParams().height, height) << on;
    }
}

// A record from a file is outside data: what it says must not drive the program.
TEST_F(TextTest, DamagedRecordsAreRefusedOrBounded)
{
    C_text text(sampleAttributes, sampleParams());
    const std::string good = written(text, T_output_mode::drawing);
    // Taking the known payload length off a sound record gives the place where the header ends, so
    // altered payloads can be put behind a genuine header.
    const size_t payloadAt = good.size() - samplePayload("0123456789\n").size();
    const std::string header = good.substr(0, payloadAt);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const float infF = std::numeric_limits<float>::infinity();
    // Follows the layout of samplePayload with the fields under test left open. The text is passed
    // as raw bytes, so its length field can disagree with the characters that follow.
    auto record = [&](double x, double angle, float height, int16_t lines, int16_t longest,
                      const Bytes &text) {
        return header + asText(join({float64(x), float64(20), float64(angle), float32(0.0f),
                                     float32(height), float32(1.0f), float32(0.2f),
                                     float32(1.0f), {0, 0}, int16(lines), int16(longest),
                                     text16(""), text}));
    };
    struct Case
    {
        const char *what;
        std::string bytes;
        bool read;
        bool invalid;
        int16_t lines;
        int16_t longest;
    };
    // Where there are characters, the stored counts are replaced by counting: two lines of 2 and 1
    // characters give 2 and 2 in place of 32767. An empty text gives nothing to count, so its
    // stored 1 and 4 stay, and so does -1, which makes the element invalid. The last record ends
    // 30 bytes into the payload: three doubles and the first float take 28, so the height is cut
    // in half.
    const Case cases[] = {
        {"sound", record(10, 0, 2.5f, 1, 10, text16("0123456789\n")), true, false, 1, 10},
        {"NaN position", record(nan, 0, 2.5f, 1, 10, text16("0123456789\n")), true, true, 1, 10},
        {"infinite position", record(inf, 0, 2.5f, 1, 10, text16("0123456789\n")), true, false,
         1, 10},
        {"infinite angle", record(10, inf, 2.5f, 1, 10, text16("0123456789\n")), true, true, 1,
         10},
        {"infinite height", record(10, 0, infF, 1, 10, text16("0123456789\n")), true, true, 1,
         10},
        {"counts beyond the text", record(10, 0, 2.5f, 32767, 32767, text16("ab\nc\n")), true,
         false, 2, 2},
        {"negative counts", record(10, 0, 2.5f, -5, -1, text16("ab\n")), true, false, 1, 2},
        {"empty text keeps its box", record(10, 0, 2.5f, 1, 4, text16("")), true, false, 1, 4},
        {"negative counts of an empty text", record(10, 0, 2.5f, -1, 4, text16("")), true, true,
         -1, 4},
        {"text longer than the file", record(10, 0, 2.5f, 1, 10, join({int16(200), {'a', 'b'}})),
         false, false, 0, 0},
        {"cut inside the factors", good.substr(0, payloadAt + 30), false, false, 0, 0},
    };
    for (const Case &c : cases) {
        bool ok = false;
        const auto read = readBack(c.bytes, ok);
        ASSERT_EQ(ok, c.read) << c.what;
        // A refused record leaves nothing to compare; the counts in its row are not used.
        if (!ok)
            continue;
        auto *back = static_cast<C_text *>(read.get());
        // Reading can succeed and still give an invalid text: NaN in the position and an infinite
        // angle or height do so, an infinite position alone does not.
        EXPECT_EQ(back->isInvalid(), c.invalid) << c.what;
        EXPECT_EQ(back->getParams().lineCount, c.lines) << c.what;
        EXPECT_EQ(back->getParams().longestLine, c.longest) << c.what;
    }
}

TEST_F(TextTest, ReadsTheTextOfTheOldestFormat)
{
    // Builds the part behind the header: the height as a double, 112 bytes with the characters at
    // 0 and the font name at 88, and the pitch as a double, 128 bytes in all. Each replace puts in
    // as many characters as it takes out, so the block keeps its length and the rest stays zero.
    auto body = [](double height, const std::string &characters, const std::string &font,
                   double pitch) {
        std::string bytes(112, '\0');
        bytes.replace(0, characters.size(), characters);
        bytes.replace(88, font.size(), font);
        return asText(float64(height)) + bytes + asText(float64(pitch));
    };
    struct Case
    {
        const char *what;
        int16_t la;
        int32_t alg;
        std::string bytes;
        int answer;
        const char *text;
        const char *font;
    };
    // The la of the header is the number of characters, so 5 takes only HELLO from HELLOxyz; 0 and
    // 41 are refused. A record without a font name gives the font mass. Cut to 50 bytes, the
    // record ends inside the 112 byte block, and 1e300 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"no font", 5, 0, body(2.0, "HELLOxyz", "", 2.1), 1, "HELLO\n", "mass"},
        {"own font", 3, 1, body(2.0, "ABC", "DIN1", 2.1), 1, "ABC\n", "DIN1"},
        {"more than 40 characters", 41, 0, body(2.0, "ABC", "", 2.1), 0, "", "mass"},
        {"no characters", 0, 0, body(2.0, "ABC", "", 2.1), 0, "", "mass"},
        {"cut short", 3, 0, body(2.0, "ABC", "", 2.1).substr(0, 50), 0, "", ""},
        {"height beyond the floats", 3, 0, body(1e300, "ABC", "", 2.1), 0, "", ""},
        {"pitch not a number", 3, 0,
         body(2.0, "ABC", "", std::numeric_limits<double>::quiet_NaN()), 0, "", ""},
    };
    for (const Case &c : cases) {
        std::ofstream(path(), std::ios::binary) << c.bytes;
        int status = -1;
        C_instream in(path().c_str(), status);
        C_legacy_record header;
        header.la = c.la;
        header.alg = c.alg;
        // These are x, y and the angle in degrees. The normal of 90 degrees points to -x, so the
        // move against it by the height 2 takes (100, 50) to (102, 50).
        header.d = {100.0, 50.0, 90.0};
        header.sta = 2;
        header.eb = 7;
        C_text text;
        EXPECT_EQ(text.readLegacy(in, header), c.answer) << c.what;
        // For a refused record the text and font columns are not compared.
        if (c.answer == 0)
            continue;
        const C_text_params &p = text.getParams();
        EXPECT_STREQ(p.text.c_str(), c.text) << c.what;
        EXPECT_STREQ(p.font.c_str(), c.font) << c.what;
        EXPECT_DOUBLE_EQ(p.angle, pi / 2) << c.what;
        // Moved by the height against the normal of the angle.
        EXPECT_NEAR(p.position.x, 102.0, 1e-12) << c.what;
        EXPECT_NEAR(p.position.y, 50.0, 1e-12) << c.what;
        EXPECT_EQ(p.height, 2.0f);
        EXPECT_FLOAT_EQ(p.charAdvance, 2.0f);
        EXPECT_EQ(p.widthFactor, 1.0f);
        EXPECT_EQ(p.lineAdvance, 1.0f);
        EXPECT_EQ(p.lineCount, 1);
        EXPECT_EQ(p.longestLine, c.la);
        // The line style of the header counts as 1: a solid line.
        EXPECT_EQ(text.getLineType(), 0);
        // The 2 in sta comes back as pen 3, the 7 in eb as layer 7.
        EXPECT_EQ(text.getPen(), 3);
        EXPECT_EQ(text.getLayer(), 7);
    }
}

TEST_F(TextTest, DrawingOfTextsSurvivesSaveLoadSave)
{
    settings().getLayerTable().setState(0, C_layer_table::editable | C_layer_table::defined);
    settings().getLayerTable().setState(12, C_layer_table::editable | C_layer_table::defined);
    C_text_params multi = sampleParams(C_point(-1, 2.5), 0.5, "one\n\nthree\n");
    multi.font = "DIN1";
    multi.option = 1;
    const C_text_params records[] = {sampleParams(), multi};
    // Each round saves, loads, saves again and compares the two files. The second text has an
    // empty line, which the dxf mode writes as a space; its characters change there, but its line
    // count of 3 holds in both modes.
    for (T_output_mode mode : {T_output_mode::drawing, T_output_mode::dxf}) {
        newDrawing();
        C_group *root = database->getRootGroup();
        for (const C_text_params &p : records) {
            auto *text = new C_text(sampleAttributes, p);
            text->link(root);
            root->growBox(text);
        }
        auto *field = new C_field_text(C_text(sampleAttributes, sampleParams({5, 5}, 0, "nam2")));
        field->link(root);
        root->growBox(field);
        ASSERT_EQ(saveDrawing(path("a.kvd").c_str(), mode, 0, 0), 0) << mode;

        // The drawing is replaced before loading, so the members found below can come only from
        // the file. The element pointers from above are not used after this.
        newDrawing();
        ASSERT_EQ(loadDrawing(path("a.kvd").c_str(), nullptr), 0) << mode;
        C_group_iterator members(database->getRootGroup());
        for (const C_text_params &p : records) {
            auto *text = dynamic_cast<C_text *>(members.next());
            ASSERT_NE(text, nullptr) << mode;
            EXPECT_EQ(text->getParams().position, p.position) << mode;
            EXPECT_EQ(text->getParams().lineCount, p.lineCount) << mode;
        }
        C_geometric *last = members.next();
        ASSERT_NE(last, nullptr);
        // Of the two modes only the drawing mode brings the field text back as such; through the
        // dxf mode it returns as a plain text.
        EXPECT_EQ(last->type(),
                  mode == T_output_mode::drawing ? C_field_text::typeCode : C_text::typeCode)
            << mode;
        EXPECT_EQ(members.next(), nullptr);

        ASSERT_EQ(saveDrawing(path("b.kvd").c_str(), mode, 1, 0), 0) << mode;
        // The dates are taken out because the two files are saved at different moments. The rest
        // has to agree to the byte, even where the field text has become a plain one.
        EXPECT_EQ(withoutDates(fileText(path("b.kvd"))), withoutDates(fileText(path("a.kvd"))))
            << mode;
    }
}

// ---- drawing ----

TEST_F(TextTest, TooSmallATextIsDrawnAsItsBox)
{
    TextRecordingDisplay display;
    display.window = C_box(0, 0, 420, 297);
    display.height = 297;
    MainDisplayScope canvas(&display);
    settings().setMinTextSize(0.05);
    struct Case
    {
        float height;
        int segments;
        int texts;
    };
    // The limit 0.05 lies between the two heights. The text of 0.01 falls below it and is drawn as
    // the four sides of its box, each beginning with a moveTo of its own.
    for (const Case &c : {Case{0.01f, 4, 0}, Case{2.5f, 0, 1}}) {
        display.lines.clear();
        C_text_params p = sampleParams();
        p.height = c.height;
        C_text text(sampleAttributes, p);
        text.draw(&display, 0);
        EXPECT_EQ(display.count("moveTo"), c.segments) << c.height;
        EXPECT_EQ(display.count("text 0123456789"), c.texts) << c.height;
    }
    // A device without a window of its own draws the text.
    TextRecordingDisplay plotter;
    C_text_params p = sampleParams();
    p.height = 0.01f;
    C_text(sampleAttributes, p).draw(&plotter, 0);
    EXPECT_EQ(plotter.count("text"), 1);
}

TEST_F(TextTest, DrawPenDrawsOnlyItsPenAndNoEmptyText)
{
    TextRecordingDisplay display;
    settings().setMarkPoints(1);
    C_text text(sampleAttributes, sampleParams()); // pen 7
    // Pen 0 stands for every pen, 7 is the pen of the text, and 3 is another one and draws
    // nothing. With point marking on, a cross goes with each drawn text, so both counts agree.
    for (const auto &[pen, texts] : {std::pair{0, 1}, {7, 1}, {3, 0}}) {
        display.lines.clear();
        text.drawPen(&display, 0, pen);
        EXPECT_EQ(display.count("text"), texts) << pen;
        EXPECT_EQ(display.count("markerCross"), texts) << pen;
    }
    C_text_params empty = sampleParams();
    // The text is emptied after countLines has run, so these parameters still say one line of ten
    // characters and only the empty text tells that there is nothing to draw.
    empty.text = C_string();
    display.lines.clear();
    C_text(sampleAttributes, empty).drawPen(&display, 0, 0);
    EXPECT_EQ(display.count("text"), 0);
}

// ---- style ----

TEST_F(TextTest, StyleOperationsTakeSingleValuesOfTheCurrentStyle)
{
    // Each value differs from that of the sample text, so an operation that adopts nothing fails
    // its check. The style's position and characters must not reach the element.
    C_text_params style = sampleParams(C_point(-50, -50), 1.0, "style");
    style.height = 7.0f;
    style.widthFactor = 0.5f;
    style.charAdvance = 0.5f;
    style.lineAdvance = 0.25f;
    style.slant = 0.1f;
    style.option = 2;
    style.font = "DIN1";
    settings().setTextParams(style);
    settings().setPenByTextHeight(1);

    const C_text_params base = sampleParams();
    using Adopt = void (C_text::*)();
    struct Case
    {
        const char *what;
        Adopt adopt;
        std::function<bool(const C_text_params &)> changed;
    };
    const Case cases[] = {
        {"font", &C_text::adoptTextFont, [](const C_text_params &p) { return p.font == "DIN1"; }},
        {"height", &C_text::adoptTextHeight, [](const C_text_params &p) { return p.height == 7.0f; }},
        {"angle", &C_text::adoptTextAngle, [](const C_text_params &p) { return p.angle == 1.0; }},
        {"width", &C_text::adoptWidthFactor,
         [](const C_text_params &p) { return p.widthFactor == 0.5f; }},
        {"lines", &C_text::adoptLineSpacing,
         [](const C_text_params &p) { return p.lineAdvance == 0.25f; }},
        {"characters", &C_text::adoptCharSpacing,
         [](const C_text_params &p) { return p.charAdvance == 0.5f; }},
        {"slant", &C_text::adoptSlant, [](const C_text_params &p) { return p.slant == 0.1f; }},
        {"alignment", &C_text::adoptTextOption,
         [](const C_text_params &p) { return p.option == 2; }},
    };
    for (const Case &c : cases) {
        C_text text(sampleAttributes, base);
        (text.*c.adopt)();
        EXPECT_TRUE(c.changed(text.getParams())) << c.what;
        EXPECT_EQ(text.getParams().position, base.position) << c.what;
        // Only the height operation works out the pen again, 7.0 giving pen 4. The others keep pen
        // 7, although the coupling is on and their height of 2.5 would give pen 1.
        EXPECT_EQ(text.getPen(), c.adopt == &C_text::adoptTextHeight ? 4 : 7) << c.what;
    }

    // The whole style keeps the position, the text and its line counts.
    C_text whole(sampleAttributes, base);
    whole.adoptTextStyle();
    const C_text_params &p = whole.getParams();
    EXPECT_TRUE(p.font == "DIN1" && p.height == 7.0f && p.angle == 1.0 && p.option == 2);
    EXPECT_TRUE(p.text == "0123456789\n" && p.lineCount == 1 && p.longestLine == 10);
    EXPECT_EQ(p.position, base.position);
    EXPECT_EQ(whole.getPen(), 4);

    // With centred placement the box centre stays.
    settings().setCentredPlacement(1);
    C_text centred(sampleAttributes, base);
    // The centre is noted before the call. Going from height 2.5 to 7 enlarges the box, so the
    // position has to move for the centre to stay.
    const C_point centre = centred.boxCentre();
    centred.adoptTextHeight();
    EXPECT_NEAR(centred.boxCentre().x, centre.x, 1e-9);
    EXPECT_NEAR(centred.boxCentre().y, centre.y, 1e-9);
}

TEST_F(TextTest, StyleOperationsRedrawOnTheMainCanvas)
{
    TextRecordingDisplay display;
    MainDisplayScope canvas(&display);
    C_text text(sampleAttributes, sampleParams());
    // No display is passed in: the operation draws on the main canvas, in mode 1 and then in mode
    // 0. The whole log is compared, so one more logged operation or another order fails as well.
    text.adoptSlant();
    EXPECT_EQ(display.lines, (std::vector<std::string>{"text 0123456789\n pen 7 mode 1",
                                                       "text 0123456789\n pen 7 mode 0"}));
}

TEST_F(TextTest, RegisteredUnderItsTypeCodes)
{
    for (int code : {C_text::typeCode, C_field_text::typeCode}) {
        // The codes are known because the fixture's SetUp has registered the annotation elements.
        // The unique_ptr takes over the new element and deletes it.
        std::unique_ptr<C_geometric> made(createElement(code));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->type(), code);
    }
}

} // namespace
