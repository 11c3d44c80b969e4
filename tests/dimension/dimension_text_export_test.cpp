#include "dimension_record_fixture.h"
#include "dimension_test_checks.h"

#include "dimension/dimension_primitives.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "support/point_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
using Pieces = std::vector<std::string>;

// The records of a translator file in short: one line for each line, arc and text record, with
// its values at six significant digits and its pen:
//   block form:   "line x1 y1 x2 y2", "arc cx cy sx sy ex ey", "text 'T' angle height width x y"
//   element form: "line x1 y1 x2 y2", "arc cx cy r sign sx sy ex ey",
//                 "text 'T' x y height angle count n font 'F'"
// each followed by " pen p".
class C_piece_reader
{
public:
    explicit C_piece_reader(const std::string &text)
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }

    Pieces pieces()
    {
        Pieces out;
        while (at < lines.size()) {
            const std::string &line = lines[at++];
            if (line.starts_with("#d_"))
                out.push_back(block(line));
            else if (line.starts_with("@"))
                out.push_back(element(line));
        }
        return out;
    }

private:
    std::string next() { return at < lines.size() ? lines[at++] : std::string(); }
    std::string values(int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const double v = std::stod(next().substr(1));
            std::ostringstream number;
            number << ' ' << std::setprecision(6) << (std::fabs(v) < 5e-7 ? 0.0 : v);
            out += number.str();
        }
        return out;
    }
    // Layer name, layer number and visibility, then the colour line "#pen r b g default".
    std::string pen()
    {
        at += 3;
        const std::string colour = next();
        return " pen " + colour.substr(1, colour.find(' ') - 1);
    }
    std::string block(const std::string &keyword)
    {
        const std::string p = pen();
        std::string out;
        if (keyword == "#d_line 0")
            out = "line" + values(4);
        else if (keyword == "#d_arc_3p 0")
            out = "arc" + values(6);
        else if (keyword == "#d_string_angle 0") {
            out = "text '" + next().substr(1) + "'";
            out += values(5);
        }
        else
            out = keyword.substr(3) + values(6);
        at += 3; // line type, width, "#EOE"
        return out + p;
    }
    std::string element(const std::string &head)
    {
        const std::string p = pen();
        if (head.starts_with("@line")) {
            const std::string out = "line" + values(4);
            at += 3; // "#0", line type, width
            return out + p;
        }
        if (head.starts_with("@circle")) {
            std::string out = "arc" + values(3);
            out += " " + next().substr(1);
            if (next() == "#arc")
                out += values(4);
            at += 3;
            return out + p;
        }
        const std::string position = values(4);
        at += 5; // box, "#mnone"
        const std::string font = next().substr(1);
        at += 3; // advance, block width, "#str"
        const std::string count = next().substr(1);
        const std::string text = next().substr(1);
        return "text '" + text + "'" + position + " count " + count + " font '" + font + "'" + p;
    }

    std::vector<std::string> lines;
    std::size_t at = 0;
};

// An aligned linear dimension from (0, 0) to (40, 0), its line 10 above and its text "40" 1
// above the line: the text is 7 wide (3.5 a character at height 4 and advance 0.25), its anchor
// (20, 11), its position (16.5, 11).
C_dim_record bareLinearRecord()
{
    C_dim_record r;
    r.p1 = C_point(0, 0);
    r.p2 = C_point(40, 0);
    r.lld = 10;
    r.dtd = 1;
    r.pct = 0.5;
    r.type = 0;
    r.hv = 0;
    r.nc = 0;
    r.ps = 0;
    r.sh = 0;
    r.arrowType = 2;
    r.height = 4.0f;
    r.charAdvance = 0.25f;
    r.font = "std";
    r.text = "40";
    r.toleranced = 0;
    r.upper = "";
    r.lower = "";
    r.suffix = "";
    r.frameKind = 0;
    r.scaleFactor2 = 0;
    return r;
}

class DimensionTextExportTest : public DimensionRecordFixture
{
protected:
    void SetUp() override
    {
        DimensionRecordFixture::SetUp();
        settings().setOutputMode(T_output_mode::dwgTranslator);
        settings().getDimTextParams()->widthFactor = 1.0f;
        settings().setPenByTextHeight(1);
        translatorState().screenColours = {{}, {10, 20, 30}, {1, 2, 3}};
        exportLayerName = "dims";
    }
    void TearDown() override
    {
        exportLayerName = "";
        DimensionRecordFixture::TearDown();
    }

    // The pieces the call writes in the form.
    Pieces written(CDIMENSION &d, short form,
                   const std::function<void(C_primitive_writer &)> &write)
    {
        {
            int status = -1;
            C_outstream out(path().c_str(), status);
            C_primitive_writer writer(out, form, d.getAttributes());
            write(writer);
        }
        return C_piece_reader(fileText(path())).pieces();
    }
    // The text "40" at (10, 20), 7 wide.
    static C_text_params mainText()
    {
        C_text_params tp = *settings().getDimTextParams();
        tp.position = C_point(10, 20);
        tp.height = 4.0f;
        tp.charAdvance = 0.25f;
        tp.text = "40\n";
        tp.longestLine = 2;
        return tp;
    }
    Pieces text(CDIMENSION &d, short form)
    {
        return written(d, form, [&](C_primitive_writer &w) { d.writeText(w); });
    }
};

// ---- the text of the linear family ----

TEST_F(DimensionTextExportTest, AFramedTextWritesItsFrameThenTheTextAtHalfItsWidth)
{
    struct Case
    {
        const char *name;
        uint8_t frameKind;
        short form;
        Pieces pieces;
    };
    // The rectangle (kind 2) stands from (14.25, 11), the advance and the margin of 2 before the
    // text, 8 high and 11 long; the text rises by the margin. The inspection box (kind 1) is
    // the same box with its ends rounded by a third of the height.
    const Case cases[] = {
        {"rectangle, blocks", 2, 1,
         {"line 14.25 11 14.25 19 pen 1", "line 14.25 19 25.25 19 pen 1",
          "line 25.25 19 25.25 11 pen 1", "line 25.25 11 14.25 11 pen 1",
          "text '40' 0 4 3.5 16.5 13 pen 1"}},
        {"rectangle, elements", 2, 0,
         {"line 14.25 11 14.25 19 pen 1", "line 14.25 19 25.25 19 pen 1",
          "line 25.25 19 25.25 11 pen 1", "line 25.25 11 14.25 11 pen 1",
          "text '40' 16.5 13 4 0 count 2 font '0 ' pen 1"}},
        {"inspection box, blocks", 1, 1,
         {"line 15.5833 11 23.9167 11 pen 1", "line 15.5833 19 23.9167 19 pen 1",
          "arc 15.5833 15 15.5833 19 15.5833 11 pen 1",
          "arc 23.9167 15 23.9167 11 23.9167 19 pen 1", "text '40' 0 4 3.5 16.5 13 pen 1"}},
        {"inspection box, elements", 1, 0,
         {"line 15.5833 11 23.9167 11 pen 1", "line 15.5833 19 23.9167 19 pen 1",
          "arc 15.5833 15 4 + 15.5833 19 15.5833 11 pen 1",
          "arc 23.9167 15 4 + 23.9167 11 23.9167 19 pen 1",
          "text '40' 16.5 13 4 0 count 2 font '0 ' pen 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = bareLinearRecord();
        r.frameKind = c.frameKind;
        CDIMENSION d(r);
        EXPECT_EQ(text(d, c.form), c.pieces);
    }
}

// The measure record draws the frame again from the points the text left: the corners, and
// the middle of the left side (kind 2) or the centres of the rounded ends (kind 1).
TEST_F(DimensionTextExportTest, TheFrameLeavesItsPoints)
{
    C_dim_record r = bareLinearRecord();
    r.frameKind = 2;
    CDIMENSION rectangle(r);
    text(rectangle, 1);
    const std::array<C_point, 8> &p = rectangle.getFramePoints();
    expectNear(p[0], C_point(14.25, 11), "P0");
    expectNear(p[2], C_point(25.25, 19), "P2");
    expectNear(p[4], C_point(14.25, 11), "P4");
    expectNear(p[5], C_point(14.25, 15), "P5");

    r.frameKind = 1;
    CDIMENSION box(r);
    text(box, 1);
    const std::array<C_point, 8> &q = box.getFramePoints();
    expectNear(q[0], C_point(14.25 + 4.0 / 3, 11), "P0");
    expectNear(q[3], C_point(25.25 - 4.0 / 3, 11), "P3");
    expectNear(q[5], C_point(14.25 + 4.0 / 3, 15), "P5");
    expectNear(q[6], C_point(25.25 - 4.0 / 3, 15), "P6");
}

// What the text line holds in each form, and the text's pen.
TEST_F(DimensionTextExportTest, TheTextLineByForm)
{
    struct Case
    {
        const char *name;
        std::function<void(C_dim_record &)> change;
        std::function<void()> settingsChange;
        short form;
        std::string piece;
    };
    const auto nothing = [] {};
    const auto pairStd = [] { translatorState().fontMap = {{"iso3098", "std"}}; };
    const auto pairOther = [] { translatorState().fontMap = {{"iso3098", "din"}}; };
    const Case cases[] = {
        {"brackets of frame kind 3, no frame", [](C_dim_record &r) { r.frameKind = 3; },
         nothing, 1, "text '[40]' 0 4 3.5 16.5 11 pen 1"},
        // The mark is a character of the text's width: 10.5.
        {"a leading '~' leaves the block", [](C_dim_record &r) { r.ps = 0x03; }, nothing, 1,
         "text '40' 0 4 5.25 14.75 11 pen 1"},
        {"and stays in the element", [](C_dim_record &r) { r.ps = 0x03; }, nothing, 0,
         "text '~40' 14.75 11 4 0 count 3 font '0 ' pen 1"},
        {"a leading control mark leaves the block", [](C_dim_record &r) { r.ps = 0x04; },
         nothing, 1, "text '40' 0 4 5.25 14.75 11 pen 1"},
        // Its line runs 10 below the points; the turned text stands 1 above it.
        {"a line read from the right turns the text by a whole turn", [](C_dim_record &r) {
             std::swap(r.p1, r.p2);
         },
         nothing, 1, "text '40' 6.28318 4 3.5 16.5 -9 pen 1"},
        {"the font map names the translator font", [](C_dim_record &) {}, pairStd, 0,
         "text '40' 16.5 11 4 0 count 2 font '0 iso3098' pen 1"},
        {"a font the map does not pair", [](C_dim_record &) {}, pairOther, 0,
         "text '40' 16.5 11 4 0 count 2 font '0 ' pen 1"},
        {"a three-point text counts its characters", [](C_dim_record &r) {
             r.type = 8;
             r.text = "25";
         },
         nothing, 0, "text '25' 16.5 11 4 0 count 2 font '0 ' pen 1"},
        {"a large text keeps pen 1", [](C_dim_record &r) { r.height = 8.0f; }, nothing, 1,
         "text '40' 0 8 7 13 11 pen 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = bareLinearRecord();
        c.change(r);
        c.settingsChange();
        CDIMENSION d(r);
        const Pieces pieces = text(d, c.form);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0], c.piece);
        translatorState().fontMap.clear();
    }
}

// The exported value stands on the side of its line its top faces, its base line dtd off the
// line, in every direction, on either side of the measured points and in a fixed direction too.
TEST_F(DimensionTextExportTest, TheValueStandsOffItsLineInEveryDirection)
{
    for (const int hv : {0, 0x20})
        for (const double lld : {10.0, -10.0})
            for (int degrees = 0; degrees < 360; degrees += 15) {
                SCOPED_TRACE(testing::Message()
                             << "hv " << hv << ", lld " << lld << ", " << degrees << " degrees");
                const double a = degrees * pi / 180;
                C_dim_record r = bareLinearRecord();
                r.p2 = C_point(40 * std::cos(a), 40 * std::sin(a));
                r.lld = lld;
                r.hv = static_cast<int8_t>(hv);
                r.angle = a;
                CDIMENSION d(r);
                const Pieces pieces = text(d, 1);
                ASSERT_EQ(pieces.size(), 1u);
                std::istringstream piece(pieces[0]);
                std::string word, value;
                double angle = 0, height = 0, width = 0, x = 0, y = 0;
                piece >> word >> value >> angle >> height >> width >> x >> y;
                C_point onLine;
                d.getLinePoint(onLine, 1);
                EXPECT_NEAR((onLine.x - x) * std::sin(angle) + (y - onLine.y) * std::cos(angle),
                            r.dtd, 1e-3);
            }
}

// The base of a baseline group: its text stands 1.5 past its anchor (40, 15.5), 4 up from the
// end of extension line 2, and 0.6 of the height below that leg, with a connection line from
// the extension end; the "0" stands along extension line 1 the same way. The stroke and the
// tolerance take the main text's place and width, not the label's.
TEST_F(DimensionTextExportTest, TheBaseOfABaselineGroupConnectsItsTextAndWritesTheZero)
{
    C_dim_record r = bareLinearRecord();
    r.nc = 4;
    r.textDirection = pi / 2;
    r.textDistance = 4;
    r.ps = 0x10;
    r.toleranced = 2;
    r.upper = "+1";
    CDIMENSION d(r);
    EXPECT_EQ(text(d, 0),
              (Pieces{"line 40 11.5 40 15.5 pen 1",
                      "text '40' 42.4 17 4 1.5708 count 2 font '0 ' pen 1",
                      "text '0' 2.4 13 4 1.5708 count 1 font '0' pen 1",
                      "line 39.4 17 39.4 24 pen 2",
                      "text '+1' 38.4 24 2.66667 1.5708 count 2 font '0' pen 1"}));
}

// A framed baseline text connects to the middle of the rectangle's near side: the left one
// while the text runs away from the line, the right one when it runs back over it.
TEST_F(DimensionTextExportTest, AFramedBaselineTextConnectsToItsFrame)
{
    for (const double lld : {10.0, -10.0}) {
        SCOPED_TRACE(lld);
        C_dim_record r = bareLinearRecord();
        r.nc = 5;
        r.lld = lld;
        r.textDirection = lld > 0 ? pi / 2 : -pi / 2;
        r.textDistance = 4;
        r.frameKind = 2;
        CDIMENSION d(r);
        const Pieces pieces = text(d, 0);
        ASSERT_EQ(pieces.size(), 6u);
        const std::array<C_point, 8> &p = d.getFramePoints();
        const C_point middle = lld > 0 ? (p[0] + p[1]) * 0.5 : (p[2] + p[3]) * 0.5;
        expectNear(p[5], middle, "P5");
        C_point end;
        d.getExtensionEnd(end, 2);
        std::ostringstream line;
        line << std::setprecision(6) << "line " << end.x << " " << end.y << " " << p[5].x << " "
             << p[5].y << " pen 1";
        EXPECT_EQ(pieces[4], line.str());
    }
}

// The tolerances at two thirds of the height right after a main text at (10, 20), 7 wide: the
// upper raised by the text height unless the tolerance is symmetric.
TEST_F(DimensionTextExportTest, TolerancesFollowTheMainText)
{
    struct Case
    {
        const char *name;
        int8_t toleranced;
        const char *upper;
        const char *lower;
        bool elements; // written by writeToleranceElements
        short form;
        Pieces pieces;
    };
    const Case cases[] = {
        {"symmetric, blocks", 1, "~0.1", "", false, 1, {"text '%%p0.1' 0 2.66667 7 17 20 pen 1"}},
        {"symmetric, elements", 1, "~0.1", "", false, 0,
         {"text '%%p0.1' 17 20 2.66667 0 count 6 font '0' pen 1"}},
        {"symmetric, the three-point angle's writer", 1, "~0.1", "", true, 0,
         {"text '\x1f"
          "0.1' 17 20 2.66667 0 count 4 font '0' pen 1"}},
        {"upper and lower", 6, "+0.2", "-0.1", false, 1,
         {"text '+0.2' 0 2.66667 7 17 24 pen 1", "text '-0.1' 0 2.66667 7 17 20 pen 1"}},
        {"typed with commas, written with the values' point", 6, "+0,2", "-0,1", false, 1,
         {"text '+0.2' 0 2.66667 7 17 24 pen 1", "text '-0.1' 0 2.66667 7 17 20 pen 1"}},
        {"a fit's pair, both with the decimals of the finer", 14, "-0.0070", "-0.0200", false, 1,
         {"text '-0.007' 0 2.66667 7 17 24 pen 1", "text '-0.020' 0 2.66667 7 17 20 pen 1"}},
        {"no tolerance bits", 8, "+0.2", "-0.1", false, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = bareLinearRecord();
        r.toleranced = c.toleranced;
        r.upper = c.upper;
        r.lower = c.lower;
        CDIMENSION d(r);
        const C_text_params tp = mainText();
        EXPECT_EQ(written(d, c.form,
                          [&](C_primitive_writer &w) {
                              if (c.elements)
                                  d.writeToleranceElements(w, tp);
                              else
                                  d.writeTolerances(w, tp);
                          }),
                  c.pieces);
    }
}

// The stroke along the text comes before the arc-length symbol; both in the text pen.
TEST_F(DimensionTextExportTest, TheStrokeOrTheArcLengthSymbol)
{
    struct Case
    {
        const char *name;
        uint8_t type;
        int8_t hv;
        int8_t ps;
        double width;
        Pieces pieces;
    };
    // The arc-length dimension measures the quarter arc from (10, 0) to (0, 10) about the origin.
    const Case cases[] = {
        {"stroke", 0, 0, 0x10, 7, {"line 10 23 17 23 pen 2"}},
        {"stroke on an arc length", 0, 0x10, 0x10, 7, {"line 10 23 17 23 pen 2"}},
        {"no stroke without width", 0, 0, 0x10, 0, {}},
        {"no stroke on a three-point text", 8, 0, 0x10, 7, {}},
        {"the arc-length symbol", 0, 0x10, 0, 7,
         {"arc 14.2044 14.6993 20.2897 16.3299 15.8349 20.7847 pen 2"}},
        {"the symbol turned off", 0, 0x10, 0x40, 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = bareLinearRecord();
        r.type = c.type;
        r.hv = c.hv;
        r.ps = c.ps;
        if (c.hv & 0x10) {
            r.p1 = C_point(10, 0);
            r.p2 = C_point(0, 10);
            r.intersection = C_point(0, 0);
            r.angle = pi / 2;
        }
        CDIMENSION d(r);
        const C_text_params tp = mainText();
        EXPECT_EQ(written(d, 1, [&](C_primitive_writer &w) { d.writeTextMarks(w, tp, c.width); }),
                  c.pieces);
    }
}

// ---- the angle dimension ----

// A right angle at the origin from the x axis to the y axis, its arc of radius 20 and its text
// "90" 3 beyond the arc; the text is 7 wide.
C_dim_record angleRecord()
{
    C_dim_record r = bareLinearRecord();
    r.type = 1;
    r.intersection = C_point(0, 0);
    r.p1 = C_point(20, 0);
    r.p2 = C_point(0, 20);
    r.lld = 20;
    r.dtd = 3;
    r.text = "90";
    return r;
}

// The pieces before the first text: the legs.
Pieces legsOf(const Pieces &pieces)
{
    Pieces legs;
    for (const std::string &piece : pieces) {
        if (piece.starts_with("text"))
            break;
        legs.push_back(piece);
    }
    return legs;
}

class AngleExportTest : public DimensionTextExportTest
{
protected:
    Pieces angle(CDIMENSION &d, short form)
    {
        return written(d, form, [&](C_primitive_writer &w) { d.writeAngle(w); });
    }
};

TEST_F(AngleExportTest, TheLegsByTheirElements)
{
    CLINE line1(C_point(0, 0), C_point(50, 0));
    CLINE line2(C_point(0, 0), C_point(0, 50));
    CARC arc(C_point(100, 100), 5.0);
    struct Case
    {
        const char *name;
        C_geometric *e1;
        C_geometric *e2;
        double p1;
        Pieces legs;
    };
    const Case cases[] = {
        {"two lines: from the vertex to the arc's ends", &line1, &line2, 35,
         {"line 0 0 20 0 pen 1", "line 0 0 0 20 pen 1"}},
        {"no references", nullptr, nullptr, 35, {}},
        {"a point inside the arc reaches the text's circle", &arc, nullptr, 10,
         {"line 10 0 23 0 pen 1"}},
        {"a point beyond the arc ends 1.5 inside it", &arc, nullptr, 30,
         {"line 30 0 18.5 0 pen 1"}},
        {"a point on the arc", &arc, nullptr, 20, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = angleRecord();
        r.p1 = C_point(c.p1, 0);
        CDIMENSION d(r);
        d.getDimRecord()->e1 = c.e1;
        d.getDimRecord()->e2 = c.e2;
        EXPECT_EQ(legsOf(angle(d, 1)), c.legs);
    }
}

// The text reads upright around the arc: at the direction a of its place on the arc it is
// turned by a quarter turn against a, or with it on the left half.
TEST_F(AngleExportTest, TheTextAngleByItsPlaceOnTheArc)
{
    struct Case
    {
        double pct;
        double textAngle;
    };
    const Case cases[] = {{1, 2 * pi}, {2, pi / 2}, {3, 0}, {0.5, 7 * pi / 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pct);
        C_dim_record r = angleRecord();
        r.pct = c.pct;
        CDIMENSION d(r);
        const Pieces pieces = angle(d, 1);
        const auto text = std::find_if(pieces.begin(), pieces.end(), [](const std::string &p) {
            return p.starts_with("text");
        });
        ASSERT_NE(text, pieces.end());
        std::istringstream values(text->substr(text->find("' ") + 2));
        double t = 0;
        values >> t;
        EXPECT_NEAR(t, c.textAngle, 1e-5);
    }
}

// The rectangle around the text at pct 0.5 (a = 45 degrees, the text turned to 315): 7 high
// for a text of height 3.5, the text's width and 3.5 long, from the advance and the margin of
// 1.75 before the text and the margin below it; the text rises by the margin.
TEST_F(AngleExportTest, TheFrameCornersTurnWithTheText)
{
    C_dim_record r = angleRecord();
    r.height = 3.5f;
    r.frameKind = 2;
    CDIMENSION d(r);
    const double w = d.getTextWidth();
    const double t = 7 * pi / 4;
    const C_point along(std::cos(t), std::sin(t)), across(-along.y, along.x);
    const C_point anchor = CDIMENSION::polar(C_point(0, 0), 23, pi / 4);
    const C_point position = anchor - along * (w / 2);
    const C_point p0 = position - along * (0.25 + 1.75);

    const Pieces pieces = angle(d, 1);
    const std::array<C_point, 8> &p = d.getFramePoints();
    expectNear(p[0], p0, "P0");
    expectNear(p[1], p0 + across * 7, "P1");
    expectNear(p[2], p0 + across * 7 + along * (w + 3.5), "P2");
    expectNear(p[3], p0 + along * (w + 3.5), "P3");
    expectNear(p[4], p0, "P4");
    const C_point raised = position + across * 1.75;
    std::ostringstream text;
    text << std::setprecision(6) << "text '90' " << t << " 3.5 " << w << " " << raised.x << " "
         << raised.y << " pen 2";
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), text.str()), pieces.end());
}

// With the text outside, the arc goes on past its ends: a tail of 10 before the first leg and
// the text's half width beyond the second; an arc of radius 0 is not written.
TEST_F(AngleExportTest, AnArcWithItsTextOutsideWritesThreePieces)
{
    C_dim_record r = angleRecord();
    r.pct = 1.5;
    CDIMENSION d(r);
    const auto arcs = [&](short form) {
        return written(d, form, [&](C_primitive_writer &w) { d.writeAngleLine(w, 5); });
    };
    EXPECT_EQ(arcs(1), (Pieces{"arc 0 0 20 0 0 20 pen 1",
                               "arc 0 0 17.5517 -9.58851 20 0 pen 1",
                               "arc 0 0 0 20 -17.2013 10.2037 pen 1"}));
    EXPECT_EQ(arcs(0), (Pieces{"arc 0 0 20 + 20 0 0 20 pen 1",
                               "arc 0 0 20 + 17.5517 -9.58851 20 0 pen 1",
                               "arc 0 0 20 + 0 20 -17.2013 10.2037 pen 1"}));
    d.setLld(0);
    EXPECT_EQ(arcs(1), Pieces{});
}

// The pieces in their order: the leg of the line, the text, its tolerance, the arc and the
// arrow at the second leg (the first is turned off); an element text counts what it writes.
TEST_F(AngleExportTest, ThePiecesInOrder)
{
    CLINE line1(C_point(0, 0), C_point(50, 0));
    C_dim_record r = angleRecord();
    r.arrowType = 0x10;
    r.toleranced = 6;
    r.lower = "-1";
    CDIMENSION d(r);
    d.getDimRecord()->e1 = &line1;
    EXPECT_EQ(angle(d, 1),
              (Pieces{"line 0 0 20 0 pen 1", "text '90' 5.49779 4 11.3556 12.2487 20.2783 pen 2",
                      "text '-1' 5.49779 2.66667 7 17.1984 15.3285 pen 1",
                      "arc 0 0 20 0 0 20 pen 1",
                      "nonfill_triangle 0 0 20 3.71331 20.5233 3.71331 19.4767 pen 1"}));
    EXPECT_EQ(angle(d, 0),
              (Pieces{"line 0 0 20 0 pen 1",
                      "text '90' 12.2487 20.2783 4 5.49779 count 2 font '0' pen 2",
                      "text '-1' 17.1984 15.3285 2.66667 5.49779 count 2 font '0' pen 1",
                      "arc 0 0 20 + 20 0 0 20 pen 1", "line 0 20 3.71331 20.5233 pen 1",
                      "line 0 20 3.71331 19.4767 pen 1",
                      "line 3.71331 20.5233 3.71331 19.4767 pen 1"}));
}

} // namespace

