/*
 * Checks how line types described in text files become strokes along lines and arcs, how those
 * strokes reach a display, and how a polyline is cut into dashes. The line type tests first write
 * small description files into a temporary installation, then construct a C_linetype, give it a
 * path and fetch pieces until none is left. Most compare the strokes as text, in the order they
 * came, so order and attributes count as much as position. Colour mode and the line width switch
 * live in the shared settings(), so a test whose result depends on them sets them itself. The
 * dasher tests need no files and compare the calls kept by C_recording_display.
 */
#include "elements/line_types.h"

#include "settings/settings.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Line type 4 reads the file named 1: two parallel copies, a stretchable dash and a fixed tick.
constexpr const char *dashTick = "LINETYPE DESCRIPTIONFILE\n"
                                 "dash with a tick, and two parallel copies\n"
                                 "LINIEN\n"
                                 "1.5 3 1\n"
                                 "-2 5 0\n"
                                 "END LINIEN\n"
                                 "MUSTERLAENGE\n"
                                 "10.0\n"
                                 "FESTLAENGE\n"
                                 "2.0\n"
                                 "MUSTER\n"
                                 "L 0 0 8 0 0 8 3 1\n"
                                 "X a kind nobody knows\n"
                                 "L 0 -1 0 1 9 2 4 0\n"
                                 "END MUSTER\n"
                                 "END\n";

// A short stretchable share: 20 % of the period or less decides the number of periods.
constexpr const char *mostlyFixed = "LINETYPE DESCRIPTIONFILE\r\n"
                                    "MUSTER\r\n"
                                    "L 0 0 2 0 0 2 1 1\r\n"
                                    "END MUSTER\r\n"
                                    "MUSTERLAENGE\r\n"
                                    "10\r\n"
                                    "FESTLAENGE\r\n"
                                    "8\r\n"
                                    "END\r\n";

// Rounds to four decimals so that computed coordinates compare as text. Values that would round to
// zero are set to 0.0 first; otherwise -0.00003 would print as "-0.0000" and differ from "0.0000".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", std::fabs(value) < 5e-5 ? 0.0 : value);
    return text;
}

// Gives an arc as centre, radius, start and span in radians, a line as its two end points. After
// the bar come line type, pen, colour and layer; the expected strings below follow this order.
std::string describe(const C_linetype_stroke &stroke)
{
    std::string text;
    if (stroke.isArc)
        text = "A " + number(stroke.arc.cp.x) + ' ' + number(stroke.arc.cp.y) + ' ' +
               number(stroke.arc.rad) + ' ' + number(stroke.arc.start) + ' ' +
               number(stroke.arc.span);
    else
        text = "L " + number(stroke.line.p1.x) + ' ' + number(stroke.line.p1.y) + ' ' +
               number(stroke.line.p2.x) + ' ' + number(stroke.line.p2.y);
    const C_attributes &a = stroke.attributes;
    return text + " | " + std::to_string(a.lineType) + ' ' + std::to_string(a.pen) + ' ' +
           std::to_string(a.colour) + ' ' + std::to_string(a.layer);
}

// The attributes of the path itself. The expected strokes show which of them survive: layer 9
// does, line type 4 and pen 2 give way to the values in the file, and colour 7 stays only on lines
// in colour mode 0.
C_attributes pathAttributes()
{
    C_attributes attributes;
    attributes.colour = 7;
    attributes.lineType = 4;
    attributes.pen = 2;
    attributes.layer = 9;
    return attributes;
}

// Setting the line comes first, then pieces are fetched until nextLinePiece returns false. The
// strokes keep their order: the parallel copies, then every repetition of the first pattern piece,
// then those of the next.
std::vector<std::string> lineStrokes(C_linetype &linetype, C_point p1, C_point p2)
{
    linetype.setLine(p1, p2);
    std::vector<std::string> strokes;
    C_linetype_stroke stroke;
    while (linetype.nextLinePiece(pathAttributes(), stroke))
        strokes.push_back(describe(stroke));
    return strokes;
}

// The arc counterpart of lineStrokes, with its own pair of calls, setArc and nextArcPiece.
std::vector<std::string> arcStrokes(C_linetype &linetype, const C_arc_geometry &arc)
{
    linetype.setArc(arc);
    std::vector<std::string> strokes;
    C_linetype_stroke stroke;
    while (linetype.nextArcPiece(pathAttributes(), stroke))
        strokes.push_back(describe(stroke));
    return strokes;
}

class LineTypes : public TempInstallation
{
protected:
    void SetUp() override
    {
        // The base class goes first, because root, used in the next step, comes from it.
        TempInstallation::SetUp();
        std::filesystem::create_directories(root / "lib" / "linestyles");
    }
    // The name is the bare file number, such as "1" for line type 4. The damaged file test writes
    // the same name again and again and relies on the new text replacing the old.
    void writeLineType(const char *name, const char *text) const
    {
        writeLib((std::string("linestyles/") + name).c_str(), text);
    }
};

TEST(LineTypeNumbers, FileNamesAndArcVariants)
{
    // Up to 39 the file number is the line type less 3, so 4 reads file 1 and 39 reads file 36;
    // from 40 on the two are equal. Only 30, 31 and 32 have a separate arc variant, ten higher:
    // 40, 41 and 42. The rows sit on both sides of each change of rule.
    const struct
    {
        int number, file, arcNumber;
        bool library;
    } cases[] = {{0, -3, 0, false},  {3, 0, 3, false},    {4, 1, 4, true},
                 {29, 26, 29, true}, {30, 27, 40, true},  {31, 28, 41, true},
                 {32, 29, 42, true}, {33, 30, 33, true},  {39, 36, 39, true},
                 {40, 40, 40, true}, {61, 61, 61, false}, {62, 62, 62, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(lineTypeFileNumber(c.number), c.file) << c.number;
        EXPECT_EQ(arcLineTypeNumber(c.number), c.arcNumber) << c.number;
        EXPECT_EQ(isLibraryLineType(c.number), c.library) << c.number;
    }
}

// The number of periods is the length divided by the pattern length, rounded up, and the
// stretchable dash takes up the difference. For 25 that is three periods of 8.3333; less the fixed
// 2, each dash is 6.3333 long. The tick starts at 9 in the file and moves back by the same 1.6667,
// to 7.3333.
TEST_F(LineTypes, FitsPeriodsAlongALine)
{
    writeLineType("1", dashTick);
    writeLineType("2", mostlyFixed);
    settings().setColorMode(0);
    // The two copies from the LINIEN section: offset, pen and line type come from each row of the
    // file. They are written for length 20, and the loop below puts in the length of the case.
    const std::vector<std::string> rows = {"L 0.0000 1.5000 20.0000 1.5000 | 1 3 7 9",
                                           "L 0.0000 -2.0000 20.0000 -2.0000 | 0 5 7 9"};
    const struct
    {
        int lineType;
        double length;
        std::vector<std::string> pieces; // after the parallel copies of type 4
    } cases[] = {
        // Two whole periods: the tolerance keeps the exact multiple from becoming three.
        {4, 20.0,
         {"L 0.0000 0.0000 8.0000 0.0000 | 0 3 7 9", "L 10.0000 0.0000 18.0000 0.0000 | 0 3 7 9",
          "L 9.0000 -1.0000 9.0000 1.0000 | 0 4 7 9",
          "L 19.0000 -1.0000 19.0000 1.0000 | 0 4 7 9"}},
        // 2.5 periods: three shortened ones; the tick moves with the shortened dash.
        {4, 25.0,
         {"L 0.0000 0.0000 6.3333 0.0000 | 0 3 7 9", "L 8.3333 0.0000 14.6667 0.0000 | 0 3 7 9",
          "L 16.6667 0.0000 23.0000 0.0000 | 0 3 7 9",
          "L 7.3333 -1.0000 7.3333 1.0000 | 0 4 7 9",
          "L 15.6667 -1.0000 15.6667 1.0000 | 0 4 7 9",
          "L 24.0000 -1.0000 24.0000 1.0000 | 0 4 7 9"}},
        // One period whose dash would keep 12.5 %: the dash alone fills the line.
        {4, 3.0, {"L 0.0000 0.0000 3.0000 0.0000 | 0 3 7 9"}},
        // Shorter than the fixed length: the same.
        {4, 1.5, {"L 0.0000 0.0000 1.5000 0.0000 | 0 3 7 9"}},
        // 2.5 periods keeping too little of the dash: two lengthened ones.
        {5, 25.0,
         {"L 0.0000 0.0000 4.5000 0.0000 | 0 1 7 9", "L 12.5000 0.0000 17.0000 0.0000 | 0 1 7 9"}},
    };
    for (const auto &c : cases) {
        C_linetype linetype(c.lineType);
        ASSERT_EQ(linetype.loadFailed(), 0) << c.lineType;
        std::vector<std::string> expected = c.pieces;
        // Only the file of type 4 has a LINIEN section, so type 5 must give its dashes alone.
        if (c.lineType == 4) {
            expected.insert(expected.begin(), rows.begin(), rows.end());
            // The first "20.0000" in each row is the x of the end point. For length 25 it becomes
            // "25.0000"; the offsets "1.5000" and "-2.0000" do not match the search.
            for (int i = 0; i < 2; ++i)
                expected[i].replace(expected[i].find("20.0000"), 7, number(c.length));
        }
        EXPECT_EQ(lineStrokes(linetype, C_point(0, 0), C_point(c.length, 0)), expected)
            << c.lineType << " along " << c.length;
    }
}

// The path runs straight up, so a positive offset, which lies to the left of the direction,
// becomes a negative x: the copy at 1.5 lands on x = -1.5, and the tick from -1 to 1 runs from x =
// 1 to x = -1. In colour mode 1 the colour is the pen less one, so pen 5 gives colour 4 instead of
// the path's 7.
TEST_F(LineTypes, TurnsWithTheLineAndColoursByPen)
{
    writeLineType("1", dashTick);
    settings().setColorMode(1);
    C_linetype linetype(4);
    const std::vector<std::string> expected = {
        "L -1.5000 0.0000 -1.5000 20.0000 | 1 3 2 9", "L 2.0000 0.0000 2.0000 20.0000 | 0 5 4 9",
        "L 0.0000 0.0000 0.0000 8.0000 | 0 3 2 9",    "L 0.0000 10.0000 0.0000 18.0000 | 0 3 2 9",
        "L 1.0000 9.0000 -1.0000 9.0000 | 0 4 3 9",   "L 1.0000 19.0000 -1.0000 19.0000 | 0 4 3 9"};
    EXPECT_EQ(lineStrokes(linetype, C_point(0, 0), C_point(0, 20)), expected);
}

// A line without length has no direction and no room for a period. The two parallel copies must
// still come, and the fetching must end.
TEST_F(LineTypes, ZeroLengthLineGivesOnlyItsCopies)
{
    writeLineType("1", dashTick);
    settings().setColorMode(0);
    C_linetype linetype(4 + 256); // only the low byte counts
    ASSERT_EQ(linetype.loadFailed(), 0);
    const std::vector<std::string> strokes = lineStrokes(linetype, C_point(3, 4), C_point(3, 4));
    ASSERT_EQ(strokes.size(), 2u);
    // The dash would show as line type 0 with pen 3. The copy that also uses pen 3 has line type
    // 1, so it does not match.
    for (const std::string &stroke : strokes)
        EXPECT_EQ(stroke.find("| 0 3"), std::string::npos) << stroke;
}

TEST_F(LineTypes, LaysPiecesAlongAnArc)
{
    // Line type 31 on an arc reads its arc variant 41.
    writeLineType("41", "LINETYPE DESCRIPTIONFILE\n"
                        "LINIEN\n"
                        "12 3 1\n"
                        "END LINIEN\n"
                        "MUSTERLAENGE\n"
                        "8\n"
                        "FESTLAENGE\n"
                        "4\n"
                        "MUSTER\n"
                        "L 0 0 4 0 0 4 2 1\n"
                        "A 0 0 0.5 0 1 3 0 5 0\n"
                        "L 0 0 0 1 6 0 3 0\n"
                        "END MUSTER\n"
                        "END\n");
    settings().setColorMode(0);
    // The caller maps 31 to 41 before loading; C_linetype then reads file 41 as it stands.
    C_linetype linetype(arcLineTypeNumber(31));
    ASSERT_EQ(linetype.loadFailed(), 0);
    // The quarter of radius 10 is 15.708 long, so two periods of 7.854 fit, each 0.7854 radians.
    // The dash keeps 7.854 - 4 = 3.854, a span of 0.3854. The small arc moves from 3 to 2.854, an
    // angle of 0.2854, and its start angle turns with the tangent: 0.2854 + 1.5708 = 1.8562.
    const std::vector<std::string> expected = {
        // The copy's offset exceeds the radius: radius 0; colours follow the pens on arcs.
        "A 0.0000 0.0000 0.0000 0.0000 1.5708 | 1 3 2 9",
        // Two periods; the flat dash becomes a concentric arc, shortened to fit.
        "A 0.0000 0.0000 10.0000 0.0000 0.3854 | 0 2 1 9",
        "A 0.0000 0.0000 10.0000 0.7854 0.3854 | 0 2 1 9",
        "A 9.5955 2.8154 0.5000 1.8562 1.0000 | 0 5 4 9",
        "A 4.7943 8.7758 0.5000 2.6416 1.0000 | 0 5 4 9",
        // The tick points towards the centre.
        "L 8.3349 5.5253 7.5014 4.9728 | 0 3 2 9",
        "L 1.9867 9.8007 1.7880 8.8206 | 0 3 2 9"};
    // A span beyond the full turn is limited to it; this one is a quarter.
    EXPECT_EQ(arcStrokes(linetype, C_arc_geometry(C_point(0, 0), 10, 0, std::numbers::pi / 2)),
              expected);
}

// A file must have the exact header, closed sections and a final END, and a pattern needs a
// positive length that exceeds its fixed share. Keywords count only without leading blanks. An
// unknown kind of piece is no damage: dashTick contains one and loads.
TEST_F(LineTypes, DamagedFilesFailToLoad)
{
    const struct
    {
        const char *name;
        const char *text;
    } cases[] = {
        {"empty", ""},
        {"wrong header", "LINETYPE DESCRIPTION FILE\nEND\n"},
        {"no end", "LINETYPE DESCRIPTIONFILE\nLINIEN\n0 1 0\nEND LINIEN\n"},
        {"ends inside rows", "LINETYPE DESCRIPTIONFILE\nLINIEN\n0 1 0\n"},
        {"ends inside pieces",
         "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n5\nMUSTER\nL 0 0 1 0 0 1 1 1\n"},
        {"ends before a value", "LINETYPE DESCRIPTIONFILE\nFESTLAENGE\n"},
        {"no pattern length",
         "LINETYPE DESCRIPTIONFILE\nMUSTER\nL 0 0 1 0 0 1 1 1\nEND MUSTER\nEND\n"},
        {"zero pattern length",
         "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n0\nMUSTER\nL 0 0 0 0 0 0 1 0\nEND MUSTER\nEND\n"},
        {"nothing to stretch", "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n4\nFESTLAENGE\n4\n"
                               "MUSTER\nL 0 0 1 0 0 4 1 0\nEND MUSTER\nEND\n"},
        {"keyword with blanks", "LINETYPE DESCRIPTIONFILE\n END\n"},
    };
    for (const auto &c : cases) {
        writeLineType("1", c.text);
        C_recording_display display;
        const C_pen_record pen{7, 4, 2, 9};
        EXPECT_EQ(C_linetype(4).loadFailed(), 1) << c.name;
        // A failed load must show in the return value and leave the display untouched, with no
        // stroke or attribute call before the failure is noticed.
        EXPECT_FALSE(drawLineTypeLine(display, C_line_geometry(C_point(0, 0), C_point(50, 0)), pen,
                                      true, 0))
            << c.name;
        EXPECT_TRUE(display.lines.empty()) << c.name;
    }
    // Type 5 would read file 2, which this test does not write.
    EXPECT_EQ(C_linetype(5).loadFailed(), 1) << "missing file";
    EXPECT_EQ(C_linetype().loadFailed(), 1) << "default constructor";
}

TEST_F(LineTypes, ShortPatternOnALongPathStaysBounded)
{
    // The period is 1 with no fixed share. The second piece starts 1e12 before its period, so
    // walking there period by period would take practically forever.
    writeLineType("1", "LINETYPE DESCRIPTIONFILE\nMUSTERLAENGE\n1\nFESTLAENGE\n0\n"
                       "MUSTER\nL 0 0 1 0 0 1 1 1\nL 0 0 0 1 -1e12 0 2 0\nEND MUSTER\nEND\n");
    const auto strokesAlong = [this](double length) {
        C_linetype linetype(4);
        EXPECT_EQ(linetype.loadFailed(), 0);
        linetype.setLine(C_point(0, 0), C_point(length, 0));
        std::vector<C_linetype_stroke> strokes;
        C_linetype_stroke stroke;
        // The limit stops a runaway pattern just past a million strokes, so the test fails on the
        // count instead of filling memory.
        while (linetype.nextLinePiece(pathAttributes(), stroke) && strokes.size() <= 1000000)
            strokes.push_back(stroke);
        return strokes;
    };
    // Each piece once a period, also the one whose offset lies far before the period.
    EXPECT_EQ(strokesAlong(100).size(), 2u * 100);
    // More than 10 000 periods: one solid stroke along the whole path, in the first piece's pen.
    const std::vector<C_linetype_stroke> whole = strokesAlong(1e6);
    // Must hold before whole[0] is read below; an assertion that only reports would go on into an
    // empty vector.
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FALSE(whole[0].isArc);
    EXPECT_EQ(whole[0].line.p1, C_point(0, 0));
    EXPECT_EQ(whole[0].line.p2, C_point(1e6, 0));
    EXPECT_EQ(whole[0].attributes.pen, 1);
}

// These files have copies but no pattern, and load without a pattern length. With own attributes
// the first call carries colour 5, pen 6 and the line type from the file; without, it carries the
// pen record unchanged, including its line type 4 or 31. Layer 9 comes from the record either way.
TEST_F(LineTypes, DrawersUseOwnAttributesOnlyWhenAsked)
{
    writeLineType("1", "LINETYPE DESCRIPTIONFILE\nLINIEN\n0 6 1\nEND LINIEN\nEND\n");
    writeLineType("41", "LINETYPE DESCRIPTIONFILE\nLINIEN\n0 6 0\nEND LINIEN\nEND\n");
    settings().setColorMode(1);
    const C_line_geometry line(C_point(0, 0), C_point(10, 0));
    const C_arc_geometry arc(C_point(0, 0), 5, 0, 1);
    const struct
    {
        bool ownColors;
        bool onArc;
        int lineType;
        const char *firstCall;
    } cases[] = {
        {true, false, 4, "setColor 5 1 6 9 mode 0"},
        {false, false, 4, "setColor 7 4 2 9 mode 0"},
        {true, true, 31, "setColor 5 0 6 9 mode 0"},
        {false, true, 31, "setColor 7 31 2 9 mode 0"},
    };
    for (const auto &c : cases) {
        // Each case starts with the switch off, so the check at the end of the loop shows that the
        // drawer puts it back.
        settings().clearShowLineWidths();
        C_recording_display display;
        // The cast is needed because braces do not allow narrowing an int variable to a smaller
        // type.
        const C_pen_record pen{7, uint8_t(c.lineType), 2, 9};
        const bool drawn = c.onArc ? drawLineTypeArc(display, arc, pen, c.ownColors, 0)
                                   : drawLineTypeLine(display, line, pen, c.ownColors, 0);
        EXPECT_TRUE(drawn);
        ASSERT_FALSE(display.lines.empty());
        EXPECT_EQ(display.lines.front(), c.firstCall);
        EXPECT_EQ(settings().getShowLineWidths(), 0) << "the switch is cleared again";
    }
    // The opposite start: the drawer must restore the earlier state, not simply clear the switch.
    settings().setShowLineWidths();
    C_recording_display display;
    drawLineTypeLine(display, line, C_pen_record{7, 4, 2, 9}, true, 0);
    EXPECT_EQ(settings().getShowLineWidths(), 1) << "a switch that was on stays on";
}

TEST_F(LineTypes, EveryShippedLineTypeLoads)
{
    const std::filesystem::path shipped = std::filesystem::path(TOLVIX_TEST_LIB) / "linestyles";
    ASSERT_TRUE(std::filesystem::is_directory(shipped)) << shipped;
    // The files are copied into the temporary installation, where the line types are looked up.
    // copy_file throws if the target exists, so this relies on the directory still being empty.
    for (const auto &entry : std::filesystem::directory_iterator(shipped))
        std::filesystem::copy_file(entry.path(),
                                   root / "lib" / "linestyles" / entry.path().filename());
    for (int number = 4; number <= 60; ++number) {
        C_linetype forLine(number);
        // Loading the mapped number as well covers the arc variants of 30 to 32; for the other
        // numbers it loads the same type a second time.
        C_linetype forArc(arcLineTypeNumber(number));
        ASSERT_EQ(forLine.loadFailed(), 0) << number;
        ASSERT_EQ(forArc.loadFailed(), 0) << number;
        const std::vector<std::string> onLine =
            lineStrokes(forLine, C_point(0, 0), C_point(100, 0));
        const std::vector<std::string> onArc =
            arcStrokes(forArc, C_arc_geometry(C_point(0, 0), 30, 0, 3));
        EXPECT_FALSE(onLine.empty()) << number;
        EXPECT_FALSE(onArc.empty()) << number;
        // A division by zero in fitting or turning a piece would show up as "nan" in the text,
        // since number() passes such a value through to the output.
        for (const std::string &stroke : onLine)
            EXPECT_EQ(stroke.find("nan"), std::string::npos) << number << ": " << stroke;
        for (const std::string &stroke : onArc)
            EXPECT_EQ(stroke.find("nan"), std::string::npos) << number << ": " << stroke;
    }
}

} // namespace

TEST(PolylineDasher, HalfDashesAtBothEndsAndDashesRoundCorners)
{
    const C_attributes attributes;
    const struct
    {
        std::vector<C_point> points;
        std::vector<std::string> lines;
    } cases[] = {
        // Length 7 with at least two periods: unit 0.5.
        {{{0, 0}, {7, 0}},
         {"moveTo 0 0", "lineTo 1 0", "moveTo 2.5 0", "lineTo 4.5 0", "moveTo 6 0",
          "lineTo 7 0", "flush"}},
        // The same length round a corner: the gap goes on past the vertex.
        {{{0, 0}, {2, 0}, {2, 5}},
         {"moveTo 0 0", "lineTo 1 0", "moveTo 2 0.5", "lineTo 2 2.5", "moveTo 2 4",
          "lineTo 2 5", "flush"}},
    };
    for (const auto &c : cases) {
        C_mplist points;
        for (const C_point &p : c.points)
            points.append(p);
        C_recording_display display;
        C_polyline_dasher(&display, &points).drawDashed(2, &attributes, 0);
        // The first recorded call comes before the moves and is not compared. The rest must match
        // completely, so a superfluous moveTo would fail too.
        std::vector<std::string> lines(display.lines.begin() + 1, display.lines.end());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(PolylineDasher, NoPeriodOrTooManyDrawTheWholePolylineSolid)
{
    const C_attributes attributes;
    // Shorter than a period with no minimum; and so long that the periods would not fit a
    // count (this one was undefined behaviour).
    for (const double scale : {1.0, 1e12}) {
        C_mplist points;
        points.append({0, 0});
        points.append({3 * scale, 0});
        points.append({3 * scale, scale});
        C_recording_display display;
        C_polyline_dasher(&display, &points).drawDashDot(0, &attributes, 0);
        const std::vector<std::string> lines(display.lines.begin() + 1, display.lines.end());
        // The expected calls go through a second recording display, so that coordinates as large
        // as 3e12 get the same text form on both sides.
        C_recording_display expected;
        expected.moveTo({0, 0});
        expected.lineTo({3 * scale, 0});
        expected.lineTo({3 * scale, scale});
        expected.flush();
        EXPECT_EQ(lines, expected.lines) << scale;
    }
}

