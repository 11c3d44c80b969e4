#include "dimension/dimension.h"
#include "dimension_drawing_samples.h"
#include "dimension_piece_display.h"
#include "annotation/hatch.h"
#include "annotation/text.h"
#include "database/group.h"
#include "devices/hpgl2_plotter.h"
#include "dimension/dimension_classes.h"
#include "dimension/dimension_floor.h"
#include "dimension/tolerance_table.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "foundation/intersections.h"
#include "settings/settings.h"
#include "support/picked_points.h"
#include "support/program_state.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

class DimensionDrawingTest : public ::testing::Test
{
protected:
    ProgramStateGuard state;
};

std::vector<std::string> drawn(CDIMENSION &dimension)
{
    C_piece_display display;
    dimension.draw(&display, 0);
    return display.lines;
}

// The pieces of every kind, drawn on the screen.
TEST_F(DimensionDrawingTest, EveryKindDrawsItsPieces)
{
    struct Case
    {
        const char *name;
        C_dim_record (*record)();
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        // Horizontal: open arrows pointing outward at the line points, extension lines 1.5 past the
        // line, the text centred over its middle.
        {"linear", horizontalSample,
         {
             "line 0 10 3.71331 10.5233 pen 1",
             "line 0 10 3.71331 9.47671 pen 1",
             "line 50 10 46.2867 9.47671 pen 1",
             "line 50 10 46.2867 10.5233 pen 1",
             "line 0 0 0 11.5 pen 1",
             "line 0 10 50 10 pen 1",
             "line 50 0 50 11.5 pen 1",
             "text 22.9 8.5 0 '50\\n' pen 2",
         }},
        // Aligned: the line parallel to the measured points, 5 off them.
        {"aligned", alignedSample,
         {
             "line -4 3 -2.19064 6.28462 pen 1",
             "line -4 3 -1.35338 5.65668 pen 1",
             "line 26 43 24.1906 39.7154 pen 1",
             "line 26 43 23.3534 40.3433 pen 1",
             "line 0 0 -5.2 3.9 pen 1",
             "line -4 3 26 43 pen 1",
             "line 30 40 24.8 43.9 pen 1",
             "text 10.94 20.42 0.927295 '50\\n' pen 2",
         }},
        // Radius from the centre with the text beyond the circle: the line runs from the centre to
        // the far end of the text, the one arrow sits outside the circle pointing inward.
        {"radius", radiusSample,
         {
             "line 10 0 13.7133 0.523287 pen 1",
             "line 10 0 13.7133 -0.523287 pen 1",
             "line 0 0 18.15 0 pen 1",
             "text 11.85 -1.5 0 'R10\\n' pen 2",
         }},
        // Diameter without extension lines (sh 3).
        {"diameter", diameterSample,
         {
             "line -10 0 -6.28669 0.523287 pen 1",
             "line -10 0 -6.28669 -0.523287 pen 1",
             "line 10 0 6.28669 -0.523287 pen 1",
             "line 10 0 6.28669 0.523287 pen 1",
             "line -10 0 10 0 pen 1",
             "text -2.1 -1.5 0 '20\\n' pen 2",
         }},
        // Angle: the arc of radius lld, legs 1.5 past it, the text upright at lld + dtd - height.
        {"angle", angleSample,
         {
             "arc 0 0 20 0 1.5708 pen 1",
             "line 0 0 21.5 0 pen 1",
             "line 0 0 0 21.5 pen 1",
             "text 10.8541 15.3089 5.49779 '90|\\n' pen 2",
             "line 20 0 19.4767 3.71331 pen 1",
             "line 20 0 20.5233 3.71331 pen 1",
             "line 0 20 3.71331 20.5233 pen 1",
             "line 0 20 3.71331 19.4767 pen 1",
         }},
        // Arc length of a third of a turn: an arc of radius |p1| + lld, radial extension lines and
        // the arc symbol over the text.
        {"arc length", arcLengthSample,
         {
             "line 15 0 14.4767 3.71331 pen 1",
             "line 15 0 15.5233 3.71331 pen 1",
             "line -7.5 12.9904 -4.54582 15.3002 pen 1",
             "line -7.5 12.9904 -4.02254 14.3939 pen 1",
             "arc 0 0 15 0 2.0944 pen 1",
             "line 10 0 16.5 0 pen 1",
             "line -5 8.66025 -8.25 14.2894 pen 1",
             "text 2.20337 14.3163 -0.523599 '20.94\\n' pen 2",
             "arc 5.30195 9.53324 10.15 0.523598 1.0472 pen 2",
         }},
        // Coordinate: the text, then the cross and the circle of size 2 at the point.
        {"coordinate", coordinateSample,
         {
             "text 5 5 0 '5,00/5,00\\n' pen 2",
             "line 3 3 7 7 pen 1",
             "line 7 3 3 7 pen 1",
             "arc 5 5 2 0 7 pen 1",
         }},
        // Three-point linear with sh 2: arrow and extension line only at side 1.
        {"kind 8", kind8Sample,
         {
             "line 0 8 3.71331 8.52329 pen 1",
             "line 0 8 3.71331 7.47671 pen 1",
             "line 0 0 0 9.5 pen 1",
             "line 0 8 40 8 pen 1",
             "text 17.9 6.5 0 '40\\n' pen 2",
         }},
        // Three-point angle: one leg, the arc and the arrow at lld - 1.5.
        {"kind 16", kind16Sample,
         {
             "line 0 0 10 0 pen 1",
             "arc 0 0 18.5 0 1.5708 pen 1",
             "text 9.79343 14.2482 5.49779 '90|\\n' pen 2",
             "line 18.5 0 17.9767 3.71331 pen 1",
             "line 18.5 0 19.0233 3.71331 pen 1",
         }},
        // Across a direction (0): extension lines along it, the line across it, the text read from
        // the right standing 1 off the line.
        {"kind 32", kind32Sample,
         {
             "line 6 0 6.52329 -3.71331 pen 1",
             "line 6 0 5.47671 -3.71331 pen 1",
             "line 6 -10 5.47671 -6.28669 pen 1",
             "line 6 -10 6.52329 -6.28669 pen 1",
             "line 0 0 7.5 0 pen 1",
             "line 6 0 6 -10 pen 1",
             "line 30 -10 7.5 -10 pen 1",
             "text 7.5 -7.1 1.5708 '10\\n' pen 2",
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDIMENSION dimension(c.record());
        EXPECT_EQ(drawn(dimension), c.pieces);
    }
}

// The arrow ends of every form, fill and opening, at the tip (0, 0) pointing along +x into the
// body, with the text height of the style (a unit of 0.75).
TEST_F(DimensionDrawingTest, ArrowEndsByFormFillAndOpening)
{
    struct Case
    {
        const char *name;
        uint8_t arrowType;
        size_t strokes;
        std::vector<std::string> first;
    };
    const Case cases[] = {
        {"open", 0x00, 2,
         {"line 0 0 3.71331 0.523287 pen 1", "line 0 0 3.71331 -0.523287 pen 1"}},
        {"open, form 12 is an arrowhead too", 0x0C, 2,
         {"line 0 0 3.71331 0.523287 pen 1", "line 0 0 3.71331 -0.523287 pen 1"}},
        {"closed outline, 45 degrees", 0x61, 3,
         {"line 0 0 1.59099 1.59099 pen 1", "line 1.59099 1.59099 1.59099 -1.59099 pen 1",
          "line 1.59099 -1.59099 0 0 pen 1"}},
        {"filled, 10 degrees: five outlines, the tip moving into the body", 0x22, 15,
         {"line 0 0 3.69303 0.651177 pen 1"}},
        {"oblique tick", 0x04, 1, {"line -1.58238 -1.59956 1.59956 1.58238 pen 1"}},
        {"no fill draws no tick", 0x07, 0, {}},
        {"point, filled: two rings", 0x0A, 48, {"line 0.6 0 0.579555 0.155291 pen 1"}},
        {"point, open: one ring", 0x08, 24, {"line 0.9375 0 0.905555 0.242643 pen 1"}},
        {"point without fill", 0x0B, 0, {}},
        {"no arrowhead", 0x03, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.arrowType = c.arrowType;
        CDIMENSION dimension(r);
        C_piece_display display;
        dimension.drawArrow(&display, 0, C_point(0, 0), 0);
        ASSERT_EQ(display.lines.size(), c.strokes);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(display.lines[i], c.first[i]);
    }
    // The fifth outline of the filled arrowhead starts four tip steps of 0.125 / sin h further.
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.arrowType = 0x22;
    CDIMENSION filled(r);
    C_piece_display display;
    filled.drawArrow(&display, 0, C_point(0, 0), 0);
    EXPECT_EQ(display.lines[12].substr(0, 15), "line 2.8794 0 3");
}

// The arrow scale: the text height over the style's, 1 when the style's height is 0, or with
// the size switch the height over 3.5 times 0.8, at least 1.
TEST_F(DimensionDrawingTest, ArrowScaleFollowsTheTextHeight)
{
    struct Case
    {
        const char *name;
        float styleHeight;
        int sizeMode;
        float height;
        double arrowLength;
    };
    const Case cases[] = {
        {"the style's height", 2.5f, 0, 2.5f, 3.71331},
        {"twice the style's height", 2.5f, 0, 5.0f, 7.42662},
        {"a style of height 0", 0.0f, 0, 5.0f, 3.71331},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings().getDimStyle()->height = c.styleHeight;
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.height = c.height;
        CDIMENSION dimension(r);
        EXPECT_NEAR(dimension.getArrowLength(), c.arrowLength, 1e-5);
        C_piece_display display;
        dimension.drawArrow(&display, 0, C_point(0, 0), 0);
        ASSERT_FALSE(display.lines.empty());
        std::istringstream first(display.lines[0].substr(9));
        double x = 0;
        first >> x;
        EXPECT_NEAR(x, c.arrowLength, 1e-5);
    }
}

// A text before the line (pct -0.5): both arrows turn to sit outside pointing inward, and the
// line runs from the far end of the text to 10 past line point 2.
TEST_F(DimensionDrawingTest, ATextOutsideTurnsTheArrowsAndStretchesTheLine)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.hv = 1;
    r.pct = -0.5;
    CDIMENSION dimension(r);
    const std::vector<std::string> pieces = drawn(dimension);
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_EQ(pieces[0], "line 0 10 -3.71331 9.47671 pen 1");
    EXPECT_EQ(pieces[2], "line 50 10 53.7133 10.5233 pen 1");
    // T lies at -25; the text is 4.2 wide.
    EXPECT_EQ(pieces[5], "line -27.1 10 60 10 pen 1");
}

// A run of three tight chained members drawn in order: arrows at the outer ends only, a point
// (a ring of 24 chords) at each inner joint; a member that fits clears the count.
TEST_F(DimensionDrawingTest, TightChainsShowArrowsAtTheEndsAndPointsAtTheJoints)
{
    const auto member = [](double x, int nc) {
        C_dim_record r = linearRecord(C_point(x, 0), C_point(x + 3, 0), 10);
        r.hv = 1;
        r.nc = static_cast<int8_t>(nc);
        return r;
    };
    CDIMENSION first(member(0, 0x02)), middle(member(3, 0x03)), last(member(6, 0x23));
    const auto ends = [](const std::vector<std::string> &pieces) {
        std::vector<std::string> arrows;
        for (const std::string &piece : pieces)
            if (piece.starts_with("line ") && piece.find(" 10.5233 ") != std::string::npos)
                arrows.push_back(piece.substr(5, piece.find(' ', 5) - 5));
        return arrows;
    };
    // The chords of a ring are 0.245 long, every other stroke is longer.
    const auto rings = [](const std::vector<std::string> &pieces) {
        return std::count_if(pieces.begin(), pieces.end(), [](const std::string &piece) {
            std::istringstream line(piece);
            std::string word;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            line >> word >> x1 >> y1 >> x2 >> y2;
            return word == "line" && std::hypot(x2 - x1, y2 - y1) < 0.5;
        });
    };
    const std::vector<std::string> a = drawn(first), b = drawn(middle), c = drawn(last);
    // The first member's outside arrow at its line point 1 and the last one's at line point 2.
    EXPECT_EQ(ends(a), (std::vector<std::string>{"0"}));
    EXPECT_EQ(ends(b), std::vector<std::string>{});
    EXPECT_EQ(ends(c), (std::vector<std::string>{"9"}));
    EXPECT_EQ(rings(a), 0);
    EXPECT_EQ(rings(b), 24);
    EXPECT_EQ(rings(c), 24);
    EXPECT_EQ(tightChainCount(), 3);

    CDIMENSION fitting(linearRecord(C_point(20, 0), C_point(70, 0), 10));
    drawn(fitting);
    EXPECT_EQ(tightChainCount(), 0);
    EXPECT_EQ(rings(drawn(middle)), 0);
}

// A chained member keeps its arrows inside only where its value and both arrowheads fit side by
// side between its ends; otherwise they stand outside, pointing in, and its line has tails.
TEST_F(DimensionDrawingTest, AChainKeepsItsArrowsInsideOnlyWhereTheyFitBesideTheValue)
{
    const auto member = [](double length) {
        C_dim_record r = linearRecord(C_point(0, 0), C_point(length, 0), 10);
        r.hv = 1;
        r.nc = 0x22; // the first and the last of its chain
        return r;
    };
    const CDIMENSION probe(member(50));
    const double w = probe.getTextWidth(), arrow = probe.getArrowLength();
    ASSERT_GT(arrow, 0.0);
    const struct
    {
        const char *name;
        double length;
        bool outside;
    } cases[] = {
        {"narrower than its value", w - 0.5, true},
        {"room for the value alone", w + 0.5, true},
        {"room for the value and one arrowhead", w + arrow + 0.5, true},
        {"room for the value and both arrowheads", w + 2 * arrow + 0.5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CDIMENSION d(member(c.length));
        // Pieces reaching beyond the ends of the line (as drawn, to six digits): outside arrows
        // and tails.
        int beyond = 0;
        for (const std::string &piece : drawn(d)) {
            std::istringstream line(piece);
            std::string word;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            line >> word >> x1 >> y1 >> x2 >> y2;
            beyond += word == "line" && y1 > 9 &&
                      (std::min(x1, x2) < -1e-3 || std::max(x1, x2) > c.length + 1e-3);
        }
        EXPECT_EQ(beyond > 0, c.outside) << beyond;
        EXPECT_EQ(tightChainCount(), c.outside ? 1 : 0);
    }
}

// A driving angle draws its stored arc, its text along leg 2, one arrow and the "0" along leg 1;
// with nc bit 1 no arc and no leg 1.
TEST_F(DimensionDrawingTest, ADrivingAngleShowsItsZeroAlongLegOne)
{
    C_dim_record r = linearRecord(C_point(10, 0), C_point(0, 10), 20);
    r.type = 1;
    r.intersection = C_point(0, 0);
    r.text = "90";
    r.nc = 0x40;
    r.arcStart = 0.25;
    r.arcSpan = 1.0;
    CDIMENSION driving(r);
    const std::vector<std::string> pieces = drawn(driving);
    EXPECT_EQ(pieces[0], "arc 0 0 20 0.25 1 pen 1");
    EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "line 0 0 21.5 0 pen 1"), 1);
    EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(),
                            [](const std::string &p) { return p.find("'0\\n'") != p.npos; }),
              1);

    r.nc = 0x41;
    CDIMENSION following(r);
    const std::vector<std::string> without = drawn(following);
    EXPECT_FALSE(without[0].starts_with("arc"));
    EXPECT_EQ(std::count(without.begin(), without.end(), "line 0 0 21.5 0 pen 1"), 0);
    EXPECT_EQ(std::count(without.begin(), without.end(), "line 0 0 0 21.5 pen 1"), 1);
    EXPECT_EQ(std::count_if(without.begin(), without.end(),
                            [](const std::string &p) { return p.find("'0\\n'") != p.npos; }),
              0);
}

// The text turns to read from below only past a quarter turn plus 1e-12.
TEST_F(DimensionDrawingTest, TheTextTurnsJustPastAQuarterTurn)
{
    for (const auto &[past, angle] : {std::pair{1e-13, "1.5708"}, {1e-11, "4.71239"}}) {
        SCOPED_TRACE(past);
        const double a = pi / 2 + past;
        C_dim_record r =
            linearRecord(C_point(0, 0), C_point(50 * std::cos(a), 50 * std::sin(a)), 10);
        CDIMENSION dimension(r);
        const std::vector<std::string> pieces = drawn(dimension);
        std::istringstream text(pieces.back());
        std::string word, x, y, phi;
        text >> word >> x >> y >> phi;
        EXPECT_EQ(phi, angle);
    }
}

// A piece display that keeps the texts it is handed.
class C_text_keeping_display : public C_piece_display
{
public:
    void text(const C_text_params &params, const C_pen_record &pen, T_drawmode mode) override
    {
        texts.push_back(params);
        C_piece_display::text(params, pen, mode);
    }
    std::vector<C_text_params> texts;
};

// How far the box of the drawn value stands off the dimension line on the side its top faces:
// the least distance of its corners, negative when the line runs through the box.
double valueClearance(CDIMENSION &dimension)
{
    C_text_keeping_display display;
    dimension.draw(&display, 0);
    const C_text_params &value = display.texts.at(0);
    C_point onLine;
    dimension.getLinePoint(onLine, 1);
    const C_point up(-std::sin(value.angle), std::cos(value.angle));
    double least = HUGE_VAL;
    for (const C_point &corner : C_text(value).getBoxCorners())
        least = std::min(least, (corner.x - onLine.x) * up.x + (corner.y - onLine.y) * up.y);
    return least;
}

// The value is never crossed by its line: in every direction, on either side of the measured
// points and read from below or from the right, its box stands off the line by the gap of a
// horizontal one, on the side its top faces. Linear dimensions along their points and those
// in a fixed direction alike.
TEST_F(DimensionDrawingTest, TheValueStandsOffItsLineByTheSameGapInEveryDirection)
{
    const auto record = [](int degrees, double lld, int hv) {
        const double a = degrees * pi / 180;
        C_dim_record r =
            linearRecord(C_point(0, 0), C_point(40 * std::cos(a), 40 * std::sin(a)), lld);
        r.hv = static_cast<int8_t>(hv);
        r.angle = a;
        r.text = "40";
        // More than half the line spacing the box holds below the characters.
        r.dtd = 2;
        return r;
    };
    CDIMENSION horizontal(record(0, 12, 0));
    const double gap = valueClearance(horizontal);
    ASSERT_GT(gap, 0);
    for (const int hv : {0, 0x20})
        for (const double lld : {12.0, -12.0})
            for (int degrees = 0; degrees < 360; degrees += 15) {
                SCOPED_TRACE(testing::Message()
                             << "hv " << hv << ", lld " << lld << ", " << degrees << " degrees");
                CDIMENSION dimension(record(degrees, lld, hv));
                EXPECT_NEAR(valueClearance(dimension), gap, 1e-9);
            }
}

// Tolerances at two thirds of the height after the text, the lower one on the base line of the
// value text (whose position, at 8.5, stands a line below its base line at 11) and the upper
// one a text height above that; a symmetric one (toleranced 1) half a text height above the
// value's position. A lower tolerance placed at the value's position stood on the dimension
// line.
TEST_F(DimensionDrawingTest, TolerancesStandAfterTheText)
{
    for (const auto &[toleranced, raise] : {std::pair{1, "9.75"}, {2, "11.8333"}}) {
        SCOPED_TRACE(toleranced);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.hv = 1;
        r.toleranced = static_cast<int8_t>(toleranced);
        r.upper = "+0.1";
        r.lower = "-0.2";
        CDIMENSION dimension(r);
        const std::vector<std::string> pieces = drawn(dimension);
        ASSERT_GE(pieces.size(), 2u);
        const std::string upper = pieces[pieces.size() - 2], lower = pieces.back();
        EXPECT_NE(upper.find(std::string(" ") + raise + " 0 '+0,1\\n' pen 1"), upper.npos)
            << upper;
        EXPECT_NE(lower.find(" 9.33333 0 '-0,2\\n' pen 1"), lower.npos) << lower;
    }
}

// The deviations of a fit stand clear of its class, so that the lower "0" after "40 H7" does
// not read "H70", whether tabled or symmetric.
TEST_F(DimensionDrawingTest, TolerancesStandClearOfTheFitClass)
{
    for (const int toleranced : {1, 14}) {
        SCOPED_TRACE(toleranced);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(40, 0), 10);
        r.hv = 1;
        r.text = "40";
        r.suffix = " H7";
        r.toleranced = static_cast<int8_t>(toleranced);
        r.upper = toleranced == 1 ? "~0.1" : "0.0250";
        r.lower = toleranced == 1 ? "" : "0.0000";
        CDIMENSION dimension(r);
        C_text_keeping_display display;
        dimension.draw(&display, 0);
        ASSERT_GE(display.texts.size(), 2u);
        C_text_params value = display.texts.front();
        ASSERT_STREQ(value.text.c_str(), "40 H7\n");
        value.longestLine = static_cast<int16_t>(value.longestLine - 1);
        const double valueEnd = value.position.x + value.blockWidth();
        const C_text_params &deviation = display.texts.back();
        EXPECT_GE(deviation.position.x - valueEnd, 0.25 * value.height);
    }
}

// The characters of a drawn text piece: what stands between its quotes.
std::string quoted(const std::string &piece)
{
    const size_t from = piece.find('\'') + 1;
    return piece.substr(from, piece.rfind('\'') - from);
}

// Tolerances are drawn with the decimal sign of the values, whichever sign they were typed or
// tabled with, and a number as a draftsman writes it: signed, zero bare, no trailing zeros. The
// record keeps them as they came. A point between letters stays.
TEST_F(DimensionDrawingTest, TolerancesTakeTheDecimalSignOfTheValues)
{
    const struct
    {
        int decimalComma;
        const char *value, *upper, *lower, *drawnUpper, *drawnLower;
    } cases[] = {
        {1, "42,43", "+0.1", "-0.1", "+0,1\\n", "-0,1\\n"},
        {1, "50", "+0.025", "0", "+0,025\\n", "0\\n"},
        {1, "80", "max. .5", "-0,2", "max. ,5\\n", "-0,2\\n"},
        {0, "42.43", "+0,1", "-0.1", "+0.1\\n", "-0.1\\n"},
        {1, "40", "0.0250", "0.0000", "+0,025\\n", "0\\n"},
        {0, "40", "-0.0090", "-0.0250", "-0.009\\n", "-0.025\\n"},
        {1, "40", "0.1", "zul. 0.10", "+0,1\\n", "zul. 0,10\\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upper);
        settings().setDecimalComma(c.decimalComma);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.hv = 1;
        r.text = c.value;
        r.toleranced = 6;
        r.upper = c.upper;
        r.lower = c.lower;
        CDIMENSION dimension(r);
        const std::vector<std::string> pieces = drawn(dimension);
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(quoted(pieces[pieces.size() - 2]), c.drawnUpper);
        EXPECT_EQ(quoted(pieces.back()), c.drawnLower);
        EXPECT_STREQ(dimension.getRecord().upper.c_str(), c.upper);
        EXPECT_STREQ(dimension.getRecord().lower.c_str(), c.lower);
    }
}

// The two deviations of a fit, as the tolerance table writes them for the class and size, or of
// a typed tolerance, are drawn with the same number of decimals, those the finer one needs; a
// zero deviation stands as a bare 0.
TEST_F(DimensionDrawingTest, BothDeviationsAreDrawnWithTheSameDecimals)
{
    const struct
    {
        const char *fit; // nullptr: the deviations as typed
        const char *size, *upper, *lower, *drawnUpper, *drawnLower;
    } cases[] = {
        {"g6", "25", nullptr, nullptr, "-0,007\\n", "-0,020\\n"},
        {"g6", "55", nullptr, nullptr, "-0,010\\n", "-0,029\\n"},
        {"H7", "40", nullptr, nullptr, "+0,025\\n", "0\\n"},
        {nullptr, "40", "0", "-0,2", "0\\n", "-0,2\\n"},
        {nullptr, "40", "+0,1", "-0,05", "+0,10\\n", "-0,05\\n"},
    };
    settings().setDecimalComma(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fit ? c.fit : "typed") + " " + c.size);
        C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
        r.hv = 1;
        r.text = c.size;
        r.toleranced = 6;
        r.upper = c.upper ? c.upper : "";
        r.lower = c.lower ? c.lower : "";
        CDIMENSION dimension(r);
        if (c.fit) {
            C_tolerance_table &tolerances = toleranceTable();
            tolerances.setFitName(c.fit);
            tolerances.setDimension(&dimension);
            ASSERT_EQ(tolerances.load(), 0);
            ASSERT_EQ(tolerances.findSizeRange(), 0);
            tolerances.computeDeviations();
            tolerances.writeUpperTolerance();
            tolerances.writeLowerTolerance();
            tolerances.setDimension(nullptr);
        }
        const std::vector<std::string> pieces = drawn(dimension);
        ASSERT_GE(pieces.size(), 3u);
        EXPECT_EQ(quoted(pieces[pieces.size() - 2]), c.drawnUpper);
        EXPECT_EQ(quoted(pieces.back()), c.drawnLower);
    }
}

// Box-only mode draws nothing and answers the box of the placed text, whatever the box held.
TEST_F(DimensionDrawingTest, BoxOnlyAnswersTheTextBoxAlone)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.hv = 1;
    r.frameKind = 2;
    CDIMENSION dimension(r);
    C_piece_display display;
    C_box box(-500, -500, 500, 500);
    dimension.drawText(&display, 0, 1, &box);
    EXPECT_TRUE(display.lines.empty());
    // The text centred at x 25 near the line at y 10.
    EXPECT_GT(box.min.x, 22);
    EXPECT_LT(box.min.x, 23);
    EXPECT_GT(box.max.x, 27);
    EXPECT_LT(box.max.x, 30);
    EXPECT_GT(box.min.y, 8);
    EXPECT_LT(box.max.y, 16);
}

// Drawing leaves the record as it was: a turned coordinate text, an arc-length dimension on an
// arc, a three-point dimension with the arc-length bit, a point end, an angle whose value text
// is out of date.
TEST_F(DimensionDrawingTest, DrawingLeavesTheRecordAsItWas)
{
    std::vector<C_dim_record> records;
    C_dim_record coordinate = linearRecord(C_point(5, 5), C_point(-20, 5), 0);
    coordinate.type = 64;
    coordinate.hv = 1;
    coordinate.angle = pi;
    records.push_back(coordinate);
    C_dim_record arcLength = linearRecord(C_point(10, 0), C_point(-5, 8.660254), 5);
    arcLength.hv = 0x10;
    arcLength.intersection = C_point(0, 0);
    arcLength.angle = 2 * pi / 3;
    records.push_back(arcLength);
    C_dim_record kind8 = linearRecord(C_point(0, 0), C_point(40, 0), 8);
    kind8.type = 8;
    kind8.hv = 0x10;
    records.push_back(kind8);
    C_dim_record baseline = linearRecord(C_point(0, 0), C_point(40, 0), 8);
    baseline.nc = 0x04;
    baseline.arrowType = 0x61;
    records.push_back(baseline);
    C_dim_record angle = linearRecord(C_point(10, 0), C_point(0, 10), 20);
    angle.type = 1;
    angle.intersection = C_point(0, 0);
    angle.text = "12";
    records.push_back(angle);
    for (const C_dim_record &r : records) {
        SCOPED_TRACE(int(r.type));
        CDIMENSION dimension(r);
        // An odd number of drawings, so that a bit turned each time stays turned.
        drawn(dimension);
        drawn(dimension);
        C_piece_display display;
        dimension.drawPen(&display, 0, 0);
        const C_dim_record &after = dimension.getRecord();
        EXPECT_EQ(after.hv, r.hv);
        EXPECT_EQ(after.nc, r.nc);
        EXPECT_EQ(after.arrowType, r.arrowType);
        EXPECT_STREQ(after.text.c_str(), r.text.c_str());
    }
}

// The pen drawing: pass 0 draws what the screen draws; pass 1 the lines, arrows and
// tolerances; the text pen's pass (2) the text, its frame and marks; with the pen-by-height
// switch a text below 3.5 belongs to pen 1.
TEST_F(DimensionDrawingTest, PenPassesDrawThePiecesOfTheirPen)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.hv = 1;
    r.frameKind = 2;
    r.ps = 0x10;
    r.toleranced = 2;
    r.upper = "+0.1";
    CDIMENSION dimension(r);
    EXPECT_EQ(dimension.plotPen(), -1);
    const auto pass = [&](int k) {
        C_piece_display display;
        dimension.drawPen(&display, 0, k);
        return display.lines;
    };
    const auto pens = [](const std::vector<std::string> &pieces) {
        std::vector<int> count(3);
        for (const std::string &piece : pieces)
            ++count[static_cast<size_t>(piece.back() - '0')];
        return count;
    };
    // 4 arrow strokes, 3 lines, the tolerance; 4 frame sides, the text, the stroke over it.
    EXPECT_EQ(pens(pass(0)), (std::vector<int>{0, 8, 6}));
    EXPECT_EQ(pens(pass(1)), (std::vector<int>{0, 8, 0}));
    EXPECT_EQ(pens(pass(2)), (std::vector<int>{0, 0, 6}));
    EXPECT_EQ(pass(3), std::vector<std::string>{});
    EXPECT_EQ(pass(0), drawn(dimension));
    // The frame's corners are kept by the pass that draws it, never by the screen.
    CDIMENSION framed(r);
    drawn(framed);
    C_piece_display display;
    framed.drawPen(&display, 0, 1);
    EXPECT_EQ(framed.getFramePoints()[2], C_point(0, 0));
    framed.drawPen(&display, 0, 2);
    EXPECT_NE(framed.getFramePoints()[2], C_point(0, 0));

    settings().setPenByTextHeight(1);
    EXPECT_EQ(pens(pass(1)), (std::vector<int>{0, 14, 0}));
    EXPECT_EQ(pass(2), std::vector<std::string>{});
}

// A plot of a coordinate dimension shows the stored text; tight chain members plotted in a row
// leave the count at 1; with the colours by pen a plotted text keeps the element's colour.
TEST_F(DimensionDrawingTest, PenDrawingDifferences)
{
    struct C_text_colours : C_recording_display
    {
        std::vector<int> colours;
        void text(const C_text_params &, const C_pen_record &pen, T_drawmode) override
        {
            colours.push_back(pen.colour);
        }
    };
    settings().setColorMode(1);
    CDIMENSION coloured(linearRecord(C_point(0, 0), C_point(50, 0), 10));
    coloured.setColor(7);
    C_text_colours screen, plot;
    coloured.draw(&screen, 0);
    coloured.drawPen(&plot, 0, 2);
    EXPECT_EQ(screen.colours, std::vector<int>{1});
    EXPECT_EQ(plot.colours, std::vector<int>{7});

    C_dim_record r = linearRecord(C_point(5, 5), C_point(25, 5), 0);
    r.type = 64;
    r.text = "stored";
    CDIMENSION coordinate(r);
    C_piece_display display;
    coordinate.drawPen(&display, 0, 2);
    ASSERT_EQ(display.lines.size(), 1u);
    EXPECT_EQ(display.lines[0], "text 5 5 0 'stored\\n' pen 2");

    for (int x : {0, 3, 6}) {
        C_dim_record m = linearRecord(C_point(x, 0), C_point(x + 3, 0), 10);
        m.hv = 1;
        m.nc = static_cast<int8_t>(x == 0 ? 0x02 : x == 3 ? 0x03 : 0x23);
        CDIMENSION member(m);
        member.drawPen(&display, 0, 1);
    }
    EXPECT_EQ(tightChainCount(), 1);
}

// An HP-GL/2 plot of a dimension, pass by pass: pen 1 strokes its lines and arrows, pen 2 its
// text.
TEST_F(DimensionDrawingTest, AnHpgl2PlotCarriesTheDimensionPenByPen)
{
    C_dim_record r = linearRecord(C_point(10, 10), C_point(60, 10), 10);
    r.hv = 1;
    CDIMENSION dimension(r);
    settings().setHpglTextMode(1);
    C_plot_params params;
    params.window = C_box(0, 0, 100, 60);
    params.scale = 1.0;
    int variant = 0;
    params.status = &variant;
    std::string plot;
    {
        C_hpgl2plotter device(params, [&plot](std::string_view piece) { plot += piece; });
        for (int pass = 1; pass <= 3; ++pass)
            dimension.drawPen(&device, 0, pass);
    }
    settings().setHpglTextMode(0);
    // 40 plotter units a millimetre: the 50 long dimension line and the extension lines of
    // 11.5 on pen 1, then the text as a label on pen 2, and nothing on pen 3.
    const size_t pen1 = plot.find("SP1;"), pen2 = plot.find("SP2;");
    ASSERT_NE(pen1, std::string::npos);
    ASSERT_NE(pen2, std::string::npos);
    const std::string lines = plot.substr(pen1, pen2 - pen1), text = plot.substr(pen2);
    EXPECT_NE(lines.find("PD2000,0;"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), 'D'), 7) << lines; // 4 arrow strokes, 3 lines
    EXPECT_NE(lines.find("PD0,460;\nPU0,-60;\nPD2000,0;\nPU0,-400;\nPD0,460;"), std::string::npos);
    EXPECT_NE(text.find("LB50"), std::string::npos);
    EXPECT_EQ(text.find("PD"), std::string::npos);
    EXPECT_EQ(plot.find("SP3;"), std::string::npos);
}

// The base of a baseline group: an arrow at line point 2, a point at line point 1, the text
// along the extension line of side 2 and the label "0" along that of side 1.
TEST_F(DimensionDrawingTest, TheBaseOfABaselineGroupShowsItsZero)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(40, 0), 10);
    r.hv = 1;
    r.nc = 4;
    CDIMENSION base(r);
    const std::vector<std::string> pieces = drawn(base);
    ASSERT_EQ(pieces.size(), 31u);
    EXPECT_EQ(pieces[0], "line 40 10 36.2867 9.47671 pen 1");
    EXPECT_EQ(pieces[2], "line 0.9375 10 0.905555 10.2426 pen 1"); // the point's ring
    const std::vector<std::string> rest(pieces.begin() + 26, pieces.end());
    EXPECT_EQ(rest, (std::vector<std::string>{
                        "line 0 0 0 11.5 pen 1",
                        "line 0 10 40 10 pen 1",
                        "line 40 0 40 11.5 pen 1",
                        "text 43.5 13 1.5708 '50\\n' pen 2",
                        "text 3.5 13 1.5708 '0\\n' pen 2",
                    }));
}

// A tight chained member with its text beyond line point 2: the arrow outside line point 1, a
// tail before it and a leader from the text back to the line's middle. The screen starts the
// leader at the text; the plot, whose test point lies under the line, starts it further up.
TEST_F(DimensionDrawingTest, AChainedTextOutsideHasALeader)
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(3, 0), 10);
    r.hv = 1;
    r.nc = 2;
    r.pct = 1.8;
    CDIMENSION chained(r);
    const std::vector<std::string> common{
        "line 0 10 -3.71331 9.47671 pen 1", "line 0 10 -3.71331 10.5233 pen 1",
        "line 0 0 0 11.5 pen 1",            "line 0 10 3 10 pen 1",
        "line -10 10 0 10 pen 1",           "line 3 0 3 11.5 pen 1",
    };
    std::vector<std::string> screen = common;
    screen.push_back("line 5.4 8.5 1.5 10 pen 1");
    screen.push_back("text 3.3 8.5 0 '50\\n' pen 2");
    EXPECT_EQ(drawn(chained), screen);

    std::vector<std::string> plot = common;
    plot.push_back("line 5.4 14.5 1.5 10 pen 1");
    C_piece_display display;
    chained.drawPen(&display, 0, 1);
    EXPECT_EQ(display.lines, plot);

    // Exactly in the middle a chained text never has a leader, though it does not fit.
    r.pct = 0.5;
    CDIMENSION centred(r);
    const std::vector<std::string> middle = drawn(centred);
    EXPECT_EQ(middle.size(), 7u);
    EXPECT_TRUE(std::none_of(middle.begin(), middle.end(), [](const std::string &piece) {
        return piece.ends_with(" 1.5 10 pen 1");
    }));
}

// The island a hatch leaves free: the outline of the text, or of its frame (brackets closed
// to a rectangle, parentheses closed by the box's top and bottom), on the layer, in both lists
// and in the group.
TEST_F(DimensionDrawingTest, TheTextOutlineBecomesLinesAndArcs)
{
    struct Case
    {
        const char *name;
        uint8_t frameKind;
        uint8_t type;
        int lines;
        int arcs;
    };
    const Case cases[] = {
        {"no frame: the text's box", 0, 0, 4, 0},
        {"inspection box", 1, 0, 2, 2},
        {"rectangle", 2, 0, 4, 0},
        {"brackets", 3, 0, 4, 0},
        {"parentheses", 4, 0, 2, 2},
        {"an angle's text", 2, 1, 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_dim_record r = linearRecord(C_point(10, 0), C_point(0, 10), 20);
        r.hv = 1;
        r.frameKind = c.frameKind;
        r.type = c.type;
        r.intersection = C_point(0, 0);
        CDIMENSION dimension(r);
        C_element_list first, second;
        C_group group;
        dimension.cutLinesAtText(first, second, group, 5);
        int lines = 0, arcs = 0;
        C_tlist_iterator<C_geometric> walk(first);
        while (C_geometric *element = walk.next()) {
            lines += element->type() == typeLine;
            arcs += element->type() == typeArc;
            EXPECT_EQ(element->getLayer(), 5);
            EXPECT_EQ(element->getGroup(), &group);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(second.count(), first.count());
        first.clear();
        second.clear();
    }
    // The rectangle of a horizontal text closes around it: its corners lie half a text height
    // beyond the text's box.
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.hv = 1;
    r.frameKind = 2;
    CDIMENSION framed(r);
    C_element_list first, second;
    C_group group;
    framed.cutLinesAtText(first, second, group, 1);
    C_box outline('i');
    C_tlist_iterator<C_geometric> walk(first);
    while (C_geometric *element = walk.next()) {
        C_box box;
        element->getBox(box);
        outline.extend(box);
    }
    EXPECT_NEAR(outline.min.x, 22.9 - 0.2 - 1.25, 1e-6);
    EXPECT_NEAR(outline.max.x - outline.min.x, 4.2 + 2.5, 1e-6);
    EXPECT_NEAR(outline.max.y - outline.min.y, 5, 1e-6);
    first.clear();
    second.clear();
}

// A hatch over a dimension leaves its text free: no hatch line runs across the middle of the
// text's outline, while lines do run beside it.
TEST_F(DimensionDrawingTest, AHatchLeavesTheTextOfADimensionFree)
{
    registerDimensionElements();
    C_test_drawing drawing;
    drawing.newDrawing();
    C_dim_record r = linearRecord(C_point(20, 40), C_point(80, 40), 10);
    r.hv = 1;
    auto *dimension = new CDIMENSION(r);
    drawing.database->add(dimension);
    C_box text;
    {
        C_element_list first, second;
        C_group outline;
        dimension->cutLinesAtText(first, second, outline, 1);
        outline.getBox(text);
        first.clear();
        second.clear();
    }
    C_element_list boundary;
    const C_point corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (int i = 0; i < 4; ++i)
        boundary.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    C_hatch_params family(3, 0, 2, 1);
    family.distance = 1;
    family.angle = std::numbers::pi / 2;
    C_hatch hatch(family, boundary, false);
    boundary.clear();
    hatch.generateLines();

    const double middle = (text.min.y + text.max.y) / 2;
    int beside = 0;
    for (const C_line_geometry &s : hatch.getLines()[0]) {
        if (s.p1.x <= text.min.x || s.p1.x >= text.max.x)
            continue;
        const bool across =
            std::fmin(s.p1.y, s.p2.y) < middle && std::fmax(s.p1.y, s.p2.y) > middle;
        EXPECT_FALSE(across) << "x " << s.p1.x;
        beside += !across;
    }
    EXPECT_GT(beside, 0);
}

} // namespace

namespace {

// The segments asked of the display, before any dashing.
class C_segment_display : public C_piece_display
{
public:
    std::vector<C_line_geometry> segments;
    void segment(const C_line_geometry &line, const C_pen_record &, T_drawmode) override
    {
        segments.push_back(line);
    }
};

} // namespace

// The centre lines of a circle break where they cross the text of its dimension, so that
// "}40 H7" stays readable; away from the text they reach their full length.
TEST_F(DimensionDrawingTest, TheCentreLinesOfACircleLeaveItsDimensionTextFree)
{
    settings().setRadiusForCircles(0);
    C_axis_circle circle(C_point(0, 0), 20.0);
    CDIMENSION dimension(&circle, C_picks{{0, 12}, {0, 12}}.list, 3);
    dimension.setSuffix(" H7");
    dimension.setUpper("0.0250");
    dimension.setLower("0.0000");
    dimension.setToleranced(14);
    C_box text;
    ASSERT_TRUE(dimension.getTextGap(text));
    // The text stands on the upper arm of the cross.
    const std::array<C_point, 4> ends = circle.crossEnds();
    double t0 = 0, t1 = 0;
    ASSERT_TRUE(segmentPartInBox(C_point(0, 0), ends[2], text, t0, t1) && t0 < t1);

    C_segment_display display;
    circle.draw(&display, 0);
    const C_box inner(text.min + C_point(1e-6, 1e-6), text.max - C_point(1e-6, 1e-6));
    double drawn = 0;
    for (const C_line_geometry &piece : display.segments) {
        drawn += piece.p1.distance(piece.p2);
        for (int i = 0; i <= 32; ++i)
            EXPECT_FALSE(inner.containsPoint(piece.p1 + (piece.p2 - piece.p1) * (i / 32.0)))
                << piece.p1 << " " << piece.p2;
    }
    const double full = 4 * 26.0;
    EXPECT_LT(drawn, full - text.max.y + text.min.y);
    EXPECT_GT(drawn, full - 2 * (text.max.y - text.min.y) - 2 * (text.max.x - text.min.x));
}

// A drawing with a circle with centre lines and a dimension of something else whose text was
// placed on the circle's horizontal centre line.
class CentreLineThroughTextTest : public DimensionDrawingTest, public C_test_drawing
{
protected:
    void SetUp() override
    {
        newDrawing();
        settings().setRadiusForCircles(0);
        dimension = new CDIMENSION(linearRecord(C_point(0, 0), C_point(60, 0), 10));
        database->add(dimension);
        ASSERT_TRUE(dimension->getTextGap(text));
        centre = (text.min + text.max) * 0.5;
        circle = new C_axis_circle(centre, 20.0);
        database->add(circle);
    }
    void TearDown() override { closeDrawing(); }

    // The length of the centre lines drawn; every piece must stay out of the text.
    double drawnLength()
    {
        C_segment_display display;
        circle->draw(&display, 0);
        C_box inner(text.min + C_point(1e-6, 1e-6), text.max - C_point(1e-6, 1e-6));
        double drawn = 0;
        for (const C_line_geometry &piece : display.segments) {
            drawn += piece.p1.distance(piece.p2);
            for (int i = 0; i <= 32; ++i)
                EXPECT_FALSE(inner.containsPoint(piece.p1 + (piece.p2 - piece.p1) * (i / 32.0)))
                    << piece.p1 << " " << piece.p2;
        }
        return drawn;
    }

    CDIMENSION *dimension = nullptr;
    C_axis_circle *circle = nullptr;
    C_box text;
    C_point centre;
};

// The centre line leaves the text of any dimension of the drawing free, not only of the circle's
// own; moved off the line, the text no longer cuts it. Drawing the drawing changes no element, so
// the texts are looked up once for all the crosses drawn.
TEST_F(CentreLineThroughTextTest, TheCentreLineBreaksAtTheTextOfAnyDimensionItCrosses)
{
    const double full = 4 * 26.0;
    EXPECT_LT(drawnLength(), full - (text.max.x - text.min.x));
    const uint64_t before = elementChangeCount();
    C_piece_display whole;
    database->redrawAll(&whole);
    EXPECT_EQ(elementChangeCount(), before);

    C_matrix away;
    away.setTranslation(C_point(0, 40));
    dimension->transform(away);
    text = C_box();
    EXPECT_NEAR(drawnLength(), full, 1e-9);
}
