#include "annotation/stroke_font.h"

#include "database/address_map.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "elements/line.h"
#include "foundation/geometry_records.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A font whose 'A' is one upright stroke from the cell origin to the top of the cell, whose 'B'
// is a full circle of radius 1000 about the origin (the span beyond a turn is one turn), and
// whose 'C' is a polyline of three strokes; codes 65 to 67 only.
const char *const testFont = "Tolvix Font\n"
                             "5.0 A\n"
                             "65 3\n"
                             "line four\n"
                             "line five\n"
                             "65 l 0 0 0 1000 ;\n"
                             "66 c 0 0 0 7 1000 ;\n"
                             "67 l 0 0 100 0 l 100 0 100 100 l 100 100 200 200 ;\n";

// The recording display with the device's own text operation: the strokes of the font reach it.
class StrokeRecordingDisplay : public C_recording_display
{
public:
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override
    {
        C_display::text(text, pen, mode);
    }
};

class StrokeFontTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        std::filesystem::create_directories(root / "lib" / "font");
        writeFont("std", testFont);
        // A character a font lacks is told with a text of the catalogue.
        std::filesystem::copy_file(std::filesystem::path(TOLVIX_TEST_LIB) / "messages_qt",
                                   root / "lib" / "messages_qt");
        installStrokeFonts();
        display.deviceResolution = 1e-9;
    }

    void writeFont(const char *name, const std::string &text) const
    {
        std::ofstream(root / "lib" / "font" / name, std::ios::binary) << text;
    }

    // A text of height 2.5, no slant, width factor 1, advances ca 0.25 and la 1, at (10, 20):
    // one column is 0.7 x 2.5 x 1.25 = 2.1875 wide.
    static C_text_params textOf(const char *characters, int lines, int longest)
    {
        C_text_params text;
        text.position = C_point(10, 20);
        text.charAdvance = 0.25f;
        text.text = characters;
        text.lineCount = int16_t(lines);
        text.longestLine = int16_t(longest);
        return text;
    }

    // The moves and draws of the device's text operation.
    std::vector<std::string> drawn(const C_text_params &text)
    {
        display.lines.clear();
        display.text(text, C_pen_record{}, 0);
        std::vector<std::string> moves;
        for (const std::string &line : display.lines)
            if (line.starts_with("moveTo") || line.starts_with("lineTo"))
                moves.push_back(line);
        return moves;
    }

    StrokeRecordingDisplay display;
};

// ---- layout ----

TEST_F(StrokeFontTest, TwoLinesStandOneAndAHalfLineAdvancesApart)
{
    // la = 1, h = 2.5: the first baseline 7.5 above the position, the second 2.5 above it.
    EXPECT_EQ(drawn(textOf("A\nA\n", 2, 1)),
              (std::vector<std::string>{"moveTo 10 27.5", "lineTo 10 30", "moveTo 10 22.5",
                                        "lineTo 10 25"}));
}

TEST_F(StrokeFontTest, AlignmentPlacesTheLineAgainstTheLongestLine)
{
    // L = 10 and a line of 3 characters.
    struct Case
    {
        uint8_t alignment;
        double firstX;
    };
    for (const Case c : {Case{0, 10}, Case{1, 10 + 3 * 2.1875}, Case{2, 10 + 7 * 2.1875}}) {
        C_text_params text = textOf("AAA\n", 1, 10);
        text.option = c.alignment;
        const std::vector<std::string> moves = drawn(text);
        ASSERT_EQ(moves.size(), 6u);
        std::ostringstream expected;
        expected << std::setprecision(10) << "moveTo " << c.firstX << " 22.5";
        EXPECT_EQ(moves[0], expected.str()) << int(c.alignment);
    }
}

TEST_F(StrokeFontTest, EachGlyphIsSlantedAboutItsOwnCellOrigin)
{
    C_text_params text = textOf("AA", 1, 2);
    text.slant = float(std::atan(0.5));
    text.lineAdvance = 0;
    const std::vector<std::string> moves = drawn(text);
    ASSERT_EQ(moves.size(), 4u);
    // The origins stay on the unslanted grid, the tops lean by half the height.
    EXPECT_EQ(moves[0], "moveTo 10 20");
    EXPECT_EQ(moves[1], "lineTo 11.25 22.5");
    EXPECT_EQ(moves[2], "moveTo 12.1875 20");
    EXPECT_EQ(moves[3], "lineTo 13.4375 22.5");
}

TEST_F(StrokeFontTest, CharactersWithoutAGlyphDrawABoxAndStillAdvance)
{
    // 'Z' lies beyond the font's codes, '@' below them, and the blank too. The font has neither
    // a dash nor a question mark: each lacking character is a closed box, the blank is blank.
    C_text_params text = textOf("Z@ A", 1, 4);
    text.lineAdvance = 0;
    const std::vector<std::string> moves = drawn(text);
    ASSERT_EQ(moves.size(), 12u);
    EXPECT_EQ(moves[0], "moveTo 10.25 20");
    EXPECT_EQ(moves[4], "lineTo 10.25 20");
    EXPECT_EQ(moves[5], "moveTo 12.4375 20");
    EXPECT_EQ(std::vector<std::string>(moves.end() - 2, moves.end()),
              (std::vector<std::string>{"moveTo 16.5625 20", "lineTo 16.5625 22.5"}));
}

TEST_F(StrokeFontTest, ALackingCharacterDrawsItsStandInAndIsToldOnceKeepingTheText)
{
    // A font with a hyphen (a short bar), a question mark (an upright bar) and 'A'.
    writeFont("signs", "Tolvix Font\n5.0 A\n32 224\nline four\nline five\n"
                       "45 l 100 300 500 300 ;\n63 l 300 0 300 700 ;\n65 l 0 0 0 1000 ;\n");
    C_scripted_shell shell;
    struct Case
    {
        const char *character;
        const char *standIn;
    };
    // En dash, em dash and soft hyphen draw the hyphen; any other lacking character '?'.
    for (const Case c : {Case{"\x96", "-"}, Case{"\x97", "-"}, Case{"\xAD", "-"},
                         Case{"Z", "?"}, Case{"\x80", "?"}}) {
        C_text_params text = textOf(c.character, 1, 1);
        text.font = "signs";
        C_text_params expected = textOf(c.standIn, 1, 1);
        expected.font = "signs";
        const std::vector<std::string> moves = drawn(text);
        EXPECT_FALSE(moves.empty()) << c.character;
        EXPECT_EQ(moves, drawn(expected)) << c.character;
        EXPECT_STREQ(text.text.c_str(), c.character);
    }
    // Only the first lacking character of the run is told: the en dash, with its font.
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].find("signs"), std::string::npos) << shell.messages[0];
    EXPECT_NE(shell.messages[0].find("\"\x96\""), std::string::npos) << shell.messages[0];
    EXPECT_NE(shell.messages[0].find("150"), std::string::npos) << shell.messages[0];
}

TEST_F(StrokeFontTest, RotatedAndWidenedTextsRunAlongTheAngle)
{
    C_text_params text = textOf("AA", 1, 2);
    text.angle = std::numbers::pi / 2;
    text.widthFactor = 2;
    text.lineAdvance = 0;
    const std::vector<std::string> moves = drawn(text);
    ASSERT_EQ(moves.size(), 4u);
    // One column is 0.7 x 2.5 x 2 x 1.25 = 4.375 along the angle; the strokes point left.
    EXPECT_EQ(moves[2], "moveTo 10 24.375");
    EXPECT_EQ(moves[3], "lineTo 7.5 24.375");
}

TEST_F(StrokeFontTest, ConnectedStrokesAreOnePolylineSimplifiedToTheResolution)
{
    // 'C' runs (0, 0), (100, 0), (100, 100), (200, 200); the corner (100, 0) lies 70.7 from
    // the chord of the whole, (100, 100) 44.7 from the chord of the rest.
    C_text_params text = textOf("C", 1, 1);
    text.lineAdvance = 0;
    text.height = 1000; // font units are drawing units
    EXPECT_EQ(drawn(text), (std::vector<std::string>{"moveTo 10 20", "lineTo 110 20",
                                                     "lineTo 110 120", "lineTo 210 220"}));
    // Within one device step, twice the resolution, of the shape.
    display.deviceResolution = 60;
    EXPECT_EQ(drawn(text),
              (std::vector<std::string>{"moveTo 10 20", "lineTo 110 20", "lineTo 210 220"}));
    display.deviceResolution = 100;
    EXPECT_EQ(drawn(text), (std::vector<std::string>{"moveTo 10 20", "lineTo 210 220"}));
}

TEST_F(StrokeFontTest, DashedTextsGoStrokeByStrokeAndArcsThroughTheDevice)
{
    C_text_params text = textOf("AB", 1, 2);
    text.lineAdvance = 0;
    display.lines.clear();
    display.text(text, C_pen_record{0, 1, 0, 0}, 0);
    // The dashed stroke of 'A' starts with a half dash at its foot.
    ASSERT_GE(display.lines.size(), 3u);
    EXPECT_EQ(display.lines[0], "setColor 0 1 0 0 mode 0");
    EXPECT_EQ(display.lines[1], "moveTo 10 20");
    // The circle of 'B', radius 2.5 about its cell origin, ends where it began.
    EXPECT_EQ(display.lines[display.lines.size() - 2], "lineTo 14.6875 20");
}

TEST_F(StrokeFontTest, TheLayoutIsBoundedByTheCharacters)
{
    // A line count far beyond the lines, a huge height and a position that is not a number:
    // every character is drawn once, no more.
    C_text_params text = textOf("AA\n", 32767, 32767);
    text.height = 3e38f;
    EXPECT_EQ(drawn(text).size(), 4u);
    text.position = C_point(std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(drawn(text).size(), 4u);
}

// ---- loading ----

TEST_F(StrokeFontTest, DamagedFontFilesAreRefusedWithTheirMessage)
{
    const std::string tail = "x\ny\n65 l 0 0 0 1000 ;\n";
    struct Case
    {
        const char *what;
        std::string text;
        int message;
        unsigned count;
    };
    const Case cases[] = {
        {"good", "Tolvix Font\n5.0 A\n65 2\n" + tail, 0, 2},
        {"CR LF line ends", "Tolvix Font\r\n5.0 A\r\n65 2\r\nx\r\ny\r\n65 l 0 0 0 1 ;\r\n", 0, 2},
        {"version 4.9 A", "Tolvix Font\n4.9 A\n65 2\n" + tail, 62, 0},
        {"version 4.9 B", "Tolvix Font\n4.9 B\n65 2\n" + tail, 0, 2},
        {"another title: no version line", "Tolvix Font \n65 2\n" + tail, 0, 2},
        {"another title before a version", "Tolvix Font \n5.0 A\n65 2\n" + tail, 62, 0},
        {"unreadable count", "Tolvix Font\n5.0 A\n65 x\n" + tail, 62, 0},
        {"first + count above 256", "Tolvix Font\n5.0 A\n200 57\n" + tail, 62, 0},
        {"a count that wraps", "Tolvix Font\n5.0 A\n65 4294967295\n" + tail, 62, 0},
        {"empty file", "", 62, 0},
        {"code out of range", "Tolvix Font\n5.0 A\n65 2\n" + tail + "67 ;\n65 ;\n", 63, 0},
        {"unreadable code", "Tolvix Font\n5.0 A\n65 2\n" + tail + "B ;\n", 63, 0},
        {"too few numbers", "Tolvix Font\n5.0 A\n65 2\nx\ny\n65 l 0 0 1 ;\n66 ;\n", 63, 0},
        {"a number that is none", "Tolvix Font\n5.0 A\n65 2\nx\ny\n65 l nan 0 1 1 ;\n", 63, 0},
        {"stroke cut off at the end", "Tolvix Font\n5.0 A\n65 2\n" + tail + "66 l 0 0", 0, 2},
        {"count 0", "Tolvix Font\n5.0 A\n65 0\nx\ny\n", 0, 0},
    };
    for (const Case &c : cases) {
        writeFont("damaged", c.text);
        const C_stroke_font font("damaged", nullptr);
        EXPECT_EQ(font.loadResult(), c.message) << c.what;
        EXPECT_EQ(font.isLoaded(), c.count) << c.what;
    }
    // Missing, not a plain file name (a drawing file names fonts), or far too big for a font.
    writeFont("huge", "Tolvix Font\n5.0 A\n65 2\n" + tail + std::string(5 << 20, ' '));
    const std::string elsewhere = (root / "lib" / "font" / "damaged").string();
    for (const std::string &name : {std::string("missing"), elsewhere,
                                    std::string("~/../lib/font/std"), std::string("$lib/font/std"),
                                    std::string("huge")}) {
        const C_stroke_font font(name.c_str(), nullptr);
        EXPECT_EQ(font.loadResult(), 61) << name;
        EXPECT_EQ(font.isLoaded(), 0u) << name;
    }
}

TEST_F(StrokeFontTest, ARepeatedCodeAddsItsStrokes)
{
    writeFont("twice", "Tolvix Font\n5.0 A\n65 1\nx\ny\n65 l 0 0 0 1000 ;\n65 l 0 0 700 0 ;\n");
    C_text_params text = textOf("A", 1, 1);
    text.font = "twice";
    text.lineAdvance = 0;
    EXPECT_EQ(drawn(text).size(), 4u);
}

// ---- choosing the font ----

TEST_F(StrokeFontTest, AnUnknownFontFallsBackToStdAndIsNotReadAgain)
{
    C_text_params text = textOf("A", 1, 1);
    text.font = "later";
    text.lineAdvance = 0;
    const std::vector<std::string> inStd = drawn(text);
    EXPECT_EQ(inStd.size(), 2u);
    ASSERT_NE(findStrokeFont("later"), nullptr);
    EXPECT_EQ(findStrokeFont("later")->loadResult(), 61);

    // The font file arriving during the run changes nothing.
    writeFont("later", "Tolvix Font\n5.0 A\n65 1\nx\ny\n65 l 0 0 700 0 ;\n");
    EXPECT_EQ(drawn(text), inStd);
    EXPECT_EQ(chooseStrokeFont("later"), defaultStrokeFont());
    EXPECT_EQ(findStrokeFont("later")->getNext(), nullptr);
}

TEST_F(StrokeFontTest, ANamedFontIsListedOnceAndDrawsItsOwnGlyphs)
{
    writeFont("DIN1", "Tolvix Font\n5.0 A\n65 1\nx\ny\n65 l 0 0 700 0 ;\n");
    C_text_params text = textOf("A", 1, 1);
    text.font = "DIN1";
    text.lineAdvance = 0;
    EXPECT_EQ(drawn(text), (std::vector<std::string>{"moveTo 10 20", "lineTo 11.75 20"}));
    C_stroke_font *din = chooseStrokeFont("DIN1");
    EXPECT_TRUE(din->hasName("DIN1"));
    EXPECT_EQ(chooseStrokeFont("DIN1"), din);
    EXPECT_EQ(chooseStrokeFont(""), defaultStrokeFont());
    EXPECT_TRUE(defaultStrokeFont()->hasName("std"));
}

TEST_F(StrokeFontTest, WithoutAUsableDefaultFontTextsDrawNothing)
{
    std::filesystem::remove(root / "lib" / "font" / "std");
    EXPECT_EQ(chooseStrokeFont(""), nullptr);
    EXPECT_TRUE(drawn(textOf("A", 1, 1)).empty());
}

// ---- the fonts of the installation ----

TEST_F(StrokeFontTest, TheInstalledFontsDrawEveryCharacterATechnicalDrawingNeeds)
{
    for (const char *name : {"std", "DIN1", "mass"})
        std::filesystem::copy_file(std::filesystem::path(TOLVIX_TEST_LIB) / "font" / name,
                                   root / "lib" / "font" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string needed;
    for (int code = 33; code <= 127; ++code)
        needed += char(code);
    needed += "\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xB0\xB1\xD8\xB5\xB2\xB3";
    for (const char *name : {"std", "DIN1", "mass"}) {
        const C_stroke_font *font = chooseStrokeFont(name);
        ASSERT_TRUE(font && font->hasName(name)) << name;
        for (char c : needed) {
            C_text_params text = textOf(std::string(1, c).c_str(), 1, 1);
            text.font = name;
            // 0x7F has a glyph only in the dimension font; elsewhere it draws a stand-in.
            EXPECT_EQ(font->lacks(static_cast<unsigned char>(c)),
                      c == 0x7F && std::string(name) != "mass")
                << name << ' ' << int(static_cast<unsigned char>(c));
            EXPECT_FALSE(drawn(text).empty()) << name << ' ' << int(static_cast<unsigned char>(c));
        }
    }
    // The dimension font draws its signs where the others draw the ASCII characters.
    for (const char *sign : {"|", "@", "~", "{", "}"}) {
        C_text_params text = textOf(sign, 1, 1);
        text.font = "std";
        const std::vector<std::string> ascii = drawn(text);
        text.font = "mass";
        EXPECT_NE(drawn(text), ascii) << sign;
    }
}

// ---- storing ----

class StoredTextTest : public StrokeFontTest
{
protected:
    void SetUp() override
    {
        StrokeFontTest::SetUp();
        setReadVersion(902);
    }
    void TearDown() override
    {
        setReadVersion(0);
        StrokeFontTest::TearDown();
    }

    // The line records storeText writes, read back.
    std::vector<C_line_geometry> storedLines(const C_text_params &text)
    {
        const std::string path = (root / "text.rec").string();
        settings().setOutputMode(T_output_mode::drawing);
        {
            C_save_ids_scope ids;
            int status = -1;
            C_outstream out(path.c_str(), status);
            EXPECT_EQ(status, 0);
            defaultStrokeFont()->storeText(text, out, C_attributes{3, 0, 1, 7, 1.0});
        }
        std::vector<C_line_geometry> lines;
        int status = -1;
        C_instream in(path.c_str(), status);
        C_address_map map;
        while (scanToRecord(in) == CLINE::typeCode) {
            CLINE line;
            EXPECT_TRUE(line.retrieve(in, map));
            EXPECT_EQ(line.getColor(), 3);
            lines.push_back(line.getGeometry());
        }
        return lines;
    }
};

TEST_F(StoredTextTest, StraightStrokesBecomeLineRecords)
{
    C_text_params text = textOf("ZA", 1, 2);
    text.lineAdvance = 0;
    const std::vector<C_line_geometry> lines = storedLines(text);
    // The font lacks 'Z': the four sides of its stand-in box come first, then the stroke of 'A'.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].p1, C_point(10.25, 20));
    EXPECT_EQ(lines[4].p1, C_point(12.1875, 20));
    EXPECT_EQ(lines[4].p2, C_point(12.1875, 22.5));
}

TEST_F(StoredTextTest, ArcStrokesBecomeChordsWithinAHundredthOfTheArc)
{
    // The circle of 'B' at height 100 has a radius of 100 drawing units.
    C_text_params text = textOf("B", 1, 1);
    text.height = 100;
    text.lineAdvance = 0;
    const std::vector<C_line_geometry> lines = storedLines(text);
    ASSERT_GT(lines.size(), 10u);
    const C_point centre(10, 20);
    EXPECT_NEAR(lines.front().p1.x, 110, 1e-9);
    EXPECT_NEAR(lines.back().p2.x, 110, 1e-9);
    EXPECT_NEAR(lines.back().p2.y, 20, 1e-9);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].p1.distance(centre), 100, 1e-9);
        const C_point middle = (lines[i].p1 + lines[i].p2) * 0.5;
        EXPECT_LE(100 - middle.distance(centre), 0.01);
        if (i > 0) {
            EXPECT_EQ(lines[i].p1, lines[i - 1].p2);
        }
    }
}

TEST_F(StoredTextTest, AHugeArcIsWrittenWithABoundedNumberOfChords)
{
    // Within 0.01 of a circle of radius 1e9 would take millions of chords.
    C_text_params text = textOf("B", 1, 1);
    text.height = 1e9f;
    text.lineAdvance = 0;
    const std::vector<C_line_geometry> lines = storedLines(text);
    EXPECT_GT(lines.size(), 1000u);
    EXPECT_LE(lines.size(), 4097u);
}

} // namespace
