/*
 * Checks the text that the primitive writer produces for lines, arcs, circles, texts and
 * triangles, and then which of these pieces a dimension's arrow ends are made of. Form 1 writes
 * closed blocks without record numbers, form 0 writes element records that draw their numbers from
 * a global counter. written() runs a piece of drawing code through a writer and returns the file
 * line by line. The arrow tests compare two such runs, one by writeArrow() and one by direct
 * writer calls with the expected geometry, so they depend on both starting from the same counter.
 */
#include "dimension_record_fixture.h"

#include "dimension/dimension_primitives.h"
#include "foundation/format_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
using Lines = std::vector<std::string>;
using Write = std::function<void(C_primitive_writer &)>;

// The pieces of a dimension on layer 12, which has no name, while new elements go to layer 3.
// Screen colour 2 has distinct components, so the order of the colour line shows.
class PrimitiveWriterTest : public DimensionRecordFixture
{
protected:
    void SetUp() override
    {
        DimensionRecordFixture::SetUp();
        resetTranslatorState();
        settings().setOutputMode(T_output_mode::dwgTranslator);
        // The current layer differs from the export layer, so a piece that took the layer of new
        // elements would show up with 3 where 12 is expected.
        settings().getCurrentAttributes()->layer = 3;
        translatorState().screenColours = {{}, {10, 20, 30}, {1, 2, 3}};
        translatorState().recordCounter = 7;
        exportLayerName = translatorLayerName(12);
    }
    void TearDown() override
    {
        exportLayerName = "";
        DimensionRecordFixture::TearDown();
    }

    Lines written(short form, const Write &write)
    {
        {
            // The inner scope ends writer and stream before the file is read, so that all output
            // has reached it. The record numbers have to be fetched while the writer still exists.
            int status = -1;
            C_outstream out(path().c_str(), status);
            C_primitive_writer writer(out, form, sampleAttributes);
            write(writer);
            numbers = writer.recordNumbers();
        }
        Lines lines;
        std::istringstream text(fileText(path()));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    static std::string colourLine(int pen)
    {
        // The second and third colour components change places: 10, 20, 30 is written as 10 30 20.
        return pen == 1 ? "#1 10 30 20 default" : "#2 1 3 2 default";
    }
    static std::string widthLine(int pen)
    {
        return ringSprintf("#%.2f", settings().getPenWidth(pen));
    }
    static Lines block(const char *keyword, int pen, const Lines &body)
    {
        return joinLines({{keyword, "#layer12", "#12", "#visible", colourLine(pen)},
                     body,
                     {"#0", widthLine(pen), "#EOE"}});
    }
    static Lines element(const char *kind, int number, int pen, const Lines &body)
    {
        // The empty first string is a blank line that precedes the record.
        return joinLines({{"", ringSprintf("@%s %d", kind, number), "#layer12", "#12", "#visible",
                      colourLine(pen)},
                     body});
    }

    std::vector<int> numbers;
};

// A tolerance text with its line break, 4 characters on its line.
C_text_params toleranceText()
{
    C_text_params tp = sampleParams(C_point(10, 20), 0.5, "+0.1\n");
    tp.height = 2.0f;
    return tp;
}

// A quarter arc about (10, 20) of radius 2, clockwise from the top to the right.
const C_arc_geometry clockwiseArc(C_point(10, 20), 2, pi / 2, -pi / 2);

TEST_F(PrimitiveWriterTest, BlocksCarryTheExportLayerAndTheValuesOfTheirPiece)
{
    struct Case
    {
        const char *name;
        Write write;
        Lines expected;
    };
    // The arc starts at the top, (10, 22), and ends at the right, (12, 20). A block gives just
    // centre, start and end, so the negative span leaves no trace. Blocks also leave the list of
    // record numbers empty.
    const Case cases[] = {
        {"line in pen 2", [](C_primitive_writer &w) { w.line({1, 2}, {4, 6}, 2); },
         block("#d_line 0", 2, valueLines({1, 2, 4, 6}))},
        {"clockwise arc: three points, no sense",
         [](C_primitive_writer &w) { w.arc(clockwiseArc); },
         block("#d_arc_3p 0", 1, valueLines({10, 20, 10, 22, 12, 20}))},
        {"text without its line break",
         [](C_primitive_writer &w) { w.text(toleranceText(), 5.5, 2); },
         block("#d_string_angle 0", 2, joinLines({{"#+0.1"}, valueLines({0.5, 2, 5.5, 10, 20})}))},
        {"triangle",
         [](C_primitive_writer &w) { w.triangle({0, 0}, {3, 1}, {3, -1}); },
         block("#d_nonfill_triangle 0", 1, valueLines({0, 0, 3, 1, 3, -1}))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(written(1, c.write), c.expected) << c.name;
        EXPECT_TRUE(numbers.empty()) << c.name;
    }
}

TEST_F(PrimitiveWriterTest, ElementRecordsTakeNumbersAndStayOnTheDimensionsLayer)
{
    const C_text_params tp = toleranceText();
    const std::array<C_point, 4> box = C_text(sampleAttributes, tp).getBoxCorners();
    // The width is 4 characters * 0.7 * height 2 * 1.2 = 6.72. Counting the line break as a fifth
    // character would make it 8.4.
    const double advance = 1.2 / 1.415, blockWidth = 4 * 0.7 * 2 * 1.2;
    struct Case
    {
        const char *name;
        Write write;
        Lines expected;
        std::vector<int> numbers;
    };
    // Unlike the block, an element record does state the sense of the arc, with #- for the
    // negative span. The 5.5 handed to text() does not appear in its record. The triangle becomes
    // three lines, from the first corner to the second, from the first to the third and from the
    // second to the third, numbered 7, 8 and 9.
    const Case cases[] = {
        {"line", [](C_primitive_writer &w) { w.line({1, 2}, {4, 6}, 2); },
         element("line", 7, 2, joinLines({valueLines({1, 2, 4, 6}), {"#0", "#0", widthLine(2)}})),
         {7}},
        {"clockwise arc", [](C_primitive_writer &w) { w.arc(clockwiseArc); },
         element("circle", 7, 1,
                 joinLines({valueLines({10, 20, 2}), {"#-", "#arc"}, valueLines({10, 22, 12, 20}),
                       {"#0", "#0", widthLine(1)}})),
         {7}},
        {"circle: eight lines", [](C_primitive_writer &w) { w.circle({10, 20}, 0.75); },
         element("circle", 7, 1,
                 joinLines({valueLines({10, 20, 0.75}), {"#+", "#cir", "#0", "#0", widthLine(1)}})),
         {7}},
        {"text counted without its line break",
         [&](C_primitive_writer &w) { w.text(tp, 5.5, 2, "#0 Arial"); },
         element("text", 7, 2,
                 joinLines({valueLines({10, 20, 2, 0.5, box[0].x, box[2].x, box[0].y, box[2].y}),
                       {"#mnone", "#0 Arial"}, valueLines({advance, blockWidth}),
                       {"#str", "#4", "#+0.1"}})),
         {7}},
        {"triangle: three lines",
         [](C_primitive_writer &w) { w.triangle({0, 0}, {3, 1}, {3, -1}); },
         joinLines({element("line", 7, 1, joinLines({valueLines({0, 0, 3, 1}), {"#0", "#0", widthLine(1)}})),
               element("line", 8, 1, joinLines({valueLines({0, 0, 3, -1}), {"#0", "#0", widthLine(1)}})),
               element("line", 9, 1,
                       joinLines({valueLines({3, 1, 3, -1}), {"#0", "#0", widthLine(1)}}))}),
         {7, 8, 9}},
    };
    for (const Case &c : cases) {
        // The previous case used up numbers, and each expectation starts at 7.
        translatorState().recordCounter = 7;
        EXPECT_EQ(written(0, c.write), c.expected) << c.name;
        EXPECT_EQ(numbers, c.numbers) << c.name;
    }
}

// Arrow ends of a dimension whose arrow byte, kind, nc and text position the case sets, compared
// with the pieces the writer writes for the geometry they must have.
class ArrowExportTest : public PrimitiveWriterTest
{
protected:
    static CDIMENSION dimension(uint8_t arrowType, uint8_t kind = 0, uint8_t nc = 0,
                                double pct = 0.5)
    {
        C_dim_record r = sampleDimRecord(dimensionKinds[1]);
        r.arrowType = arrowType;
        r.type = kind;
        r.nc = static_cast<int8_t>(nc);
        r.pct = pct;
        return CDIMENSION(r);
    }

    Lines pieces(short form, const Write &write)
    {
        // Expected and actual pieces are written one after the other; with the counter set back,
        // both get the same record numbers and can be compared as text.
        translatorState().recordCounter = 7;
        return written(form, write);
    }
};

// The whole head of an opening: h 0.14 and L 3.75 for opening 0.
Write head(C_point tip, double angle, double h = 0.14, double length = 3.75)
{
    // h is half the opening angle, and length is the length of the sides. The corner at angle + h
    // comes first, and the order matters because it decides the order of the written lines. The
    // values are captured by copy, since the function object outlives this call.
    return [=](C_primitive_writer &w) {
        w.triangle(tip, CDIMENSION::polar(tip, length, angle + h),
                   CDIMENSION::polar(tip, length, angle - h));
    };
}

TEST_F(ArrowExportTest, EachFormAndFillWritesItsPieces)
{
    const C_point tip(10, 20);
    struct Case
    {
        const char *name;
        uint8_t arrowType;
        short form;
        Write expected;
    };
    const Write nothing = [](C_primitive_writer &) {};
    // The three arrow bytes with both low bits set write nothing at all. For the others the form
    // matters: 0x08 is a circle as an element but a triangle as a block, and 0x06 is a triangle
    // block as well. An open head is closed by its third side, as 0x00 shows.
    const Case cases[] = {
        {"head without fill", 0x03, 1, nothing},
        {"head without fill", 0x03, 0, nothing},
        {"tick without fill", 0x07, 0, nothing},
        {"point without fill", 0x0B, 1, nothing},
        {"point without fill", 0x0B, 0, nothing},
        {"point: a triangle block", 0x08, 1, head(tip, 0.5)},
        {"point: one circle", 0x08, 0, [=](C_primitive_writer &w) { w.circle(tip, 0.75); }},
        {"filled tick: a triangle block", 0x06, 1, head(tip, 0.5)},
        {"tick", 0x04, 0,
         [=](C_primitive_writer &w) {
             // The two directions are 0.5 - 2.3508 and 0.5 + 0.78, which lie 3.1308 apart and not
             // quite pi. The stroke therefore bends slightly past the tip, and replacing 0.78 by
             // pi / 4 would change the written coordinates.
             w.line(CDIMENSION::polar(tip, 2.25, 0.5 - pi / 2 - 0.78),
                    CDIMENSION::polar(tip, 2.25, 0.5 + 0.78));
         }},
        {"open head: closed", 0x00, 0, head(tip, 0.5)},
        {"closed head of opening 0x60", 0x61, 0, head(tip, 0.5, 0.785398, 2.25)},
    };
    for (const Case &c : cases) {
        const Lines expected = pieces(c.form, c.expected);
        CDIMENSION d = dimension(c.arrowType);
        EXPECT_EQ(pieces(c.form, [&](C_primitive_writer &w) { d.writeArrow(w, tip, 0.5); }),
                  expected)
            << c.name << " in form " << c.form;
    }
}

TEST_F(ArrowExportTest, FilledHeadNestsFiveOutlinesOfFifteenLines)
{
    CDIMENSION d = dimension(0x42);
    const Lines lines = pieces(0, [&](C_primitive_writer &w) { d.writeArrow(w, {0, 0}, 0); });
    // Has to be checked before the loop below, because written() replaces numbers on each call.
    EXPECT_EQ(numbers.size(), 15u);
    // The outlines follow one another in the record numbers.
    translatorState().recordCounter = 7;
    Lines expected;
    for (int i = 0; i < 5; ++i) {
        // Moving the tip by 0.125 / sin(h), about 0.483, sets the slanted sides 0.125 inward. The
        // sides shorten by 0.66 each time, from 3 over 2.34, 1.68 and 1.02 to 0.36, so each
        // outline lies within the one before.
        const C_point tip(i * 0.125 / std::sin(0.261799), 0);
        // written() is called directly because pieces() would set the counter back for each
        // outline; here the numbers run on from 7 to 21.
        expected = joinLines({expected, written(0, head(tip, 0, 0.261799, 3 - i * 0.66))});
    }
    EXPECT_EQ(lines, expected);
}

// Turned once for a text outside, except for kind 8 and nc bit 4; the screen's turn for nc bits
// 0x50 is not taken. writeArrowElements itself never turns.
TEST_F(ArrowExportTest, TurnsOnceForATextOutside)
{
    const C_point tip(10, 20);
    struct Case
    {
        const char *name;
        uint8_t kind;
        uint8_t nc;
        double pct;
        bool turned;
    };
    // The text is outside when pct is below 0 or above 1. For nc 0x50 a second half turn would
    // bring an outside head back to its first direction and turn an inside one, so the last two
    // cases would both fail.
    const Case cases[] = {
        {"text inside", 0, 0, 0.5, false},       {"text beyond", 0, 0, 1.5, true},
        {"text before", 2, 0, -0.5, true},       {"kind 8", 8, 0, 1.5, false},
        {"nc bit 4", 0, 0x04, 1.5, false},       {"nc 0x50 outside", 0, 0x50, 1.5, true},
        {"nc 0x50 inside", 0, 0x50, 0.5, false},
    };
    for (const Case &c : cases) {
        CDIMENSION d = dimension(0x01, c.kind, c.nc, c.pct);
        for (short form : {0, 1}) {
            const Lines expected = pieces(form, head(tip, c.turned ? 0.5 + pi : 0.5));
            EXPECT_EQ(pieces(form, [&](C_primitive_writer &w) { d.writeArrow(w, tip, 0.5); }),
                      expected)
                << c.name << " in form " << form;
        }
        EXPECT_EQ(pieces(0, [&](C_primitive_writer &w) { d.writeArrowElements(w, tip, 0.5); }),
                  pieces(0, head(tip, 0.5)))
            << c.name << " directly";
    }
}

} // namespace
