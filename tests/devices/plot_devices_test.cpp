/*
 * Runs drawing calls through the HP-GL and HP-GL/2 plotters and compares the commands they produce
 * with golden files, whole strings or counts of single commands. hpgl2Plot and hpglPlot carry most
 * of the tests: they make a device that appends its output to a string, let a function draw into
 * it and destroy it, since the closing commands come at its end. Program-wide settings steer the
 * output and are set before the device is made. The HP-GL/2 mode has to be set anew for each plot,
 * because the device clears it when it goes.
 */
#include "devices/hpgl2_plotter.h"
#include "devices/hpgl_plotter.h"

#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/text_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

using T_drawing = std::function<void(C_display &)>;

// The colour byte is one more than the pen and the layer is 1, so penOf(4) has colour byte 5, pen
// 4 and layer 1. The differing numbers let a test see which of them a colour came from.
C_pen_record penOf(uint8_t pen, uint8_t lineType = 0)
{
    return {static_cast<uint8_t>(pen + 1), lineType, pen, 1};
}

// The window of 100 by 60 is what the expected page sizes and the rotated points are worked out
// from.
C_plot_params paramsOf(double scale = 1.0, short flags = 0, int *status = nullptr)
{
    C_plot_params params;
    params.window = C_box(0, 0, 100, 60);
    params.scale = scale;
    params.status = status;
    params.flags = flags;
    return params;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search goes on one character after a match, so overlapping matches count too: "aa" is found
// twice in "aaa".
int countOccurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The plot file of an HP-GL/2 device with the text variant, with what draw draws into it.
std::string hpgl2Plot(const T_drawing &draw, C_plot_params params = paramsOf(), int variant = 0)
{
    std::string out;
    // The text variant goes in through the status pointer. params is a copy, so the caller's own
    // pointer stays as it was.
    params.status = &variant;
    {
        // The inner block ends the device's life before out is returned; without it the closing
        // commands would be absent from the result.
        C_hpgl2plotter device(params, [&out](std::string_view piece) { out += piece; });
        draw(device);
    }
    return out;
}

std::string hpglPlot(const T_drawing &draw, const C_plot_params &params = paramsOf())
{
    std::string out;
    {
        // As in hpgl2Plot, the device must be gone before out is returned. No variant is passed,
        // so status stays whatever the caller gave.
        C_hpglplotter device(params, [&out](std::string_view piece) { out += piece; });
        draw(device);
    }
    return out;
}

// The scene of the golden files: lines of three pens, a dashed line, an arc, a full circle solid
// and dashed, a filled polygon, a centred two-line text in "std" and one in "mass" with its four
// symbols.
void drawGoldenScene(C_display &d)
{
    // The golden files depend on each call and on their order here; a change to the scene needs
    // new files.
    d.segment(C_line_geometry(C_point(0, 0), C_point(80, 0)), penOf(1), 0);
    d.segment(C_line_geometry(C_point(80, 0), C_point(80, 50)), penOf(2), 0);
    d.segment(C_line_geometry(C_point(80, 50), C_point(0, 50)), penOf(3), 0);
    d.segment(C_line_geometry(C_point(5, 5), C_point(25, 5)), penOf(1, 1), 0);
    d.arc(C_arc_geometry(C_point(40, 25), 10, 0, pi / 2), penOf(1), 0);
    // A span of 7.0 is more than 2 pi, about 6.28, and stands for a full circle.
    d.arc(C_arc_geometry(C_point(20, 30), 5, 0, 7.0), penOf(2), 0);
    d.arc(C_arc_geometry(C_point(60, 30), 5, 0, 7.0), penOf(2, 1), 0);
    // The four corners are given once, without repeating the first to close the polygon.
    C_mplist corners;
    for (const C_point &p : {C_point(50, 5), C_point(70, 5), C_point(70, 15), C_point(50, 15)})
        corners.append(p);
    d.fillPolygon(corners, 3, 0);
    C_text_params title = textOf("Tolvix\nPlot\n", "std", 10, 40);
    title.option = 1;
    d.text(title, penOf(3), 0);
    d.text(textOf("{1|}2~0.1\n", "mass", 10, 10), penOf(1), 0);
}

class PlotDeviceTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        settings();
    }

    void writeUserFile(const char *name, const char *text) const
    {
        // Binary mode keeps the line ends as given, so a test can mix "\r\n" and "\n" in a start
        // sequence.
        std::ofstream(expandPath(name).c_str(), std::ios::binary) << text;
    }
};

// The golden files are read from tests/data/plots.
std::string golden(const char *name)
{
    // A golden file that cannot be read gives an empty string, and the comparison then fails
    // because a plot has at least its set-up commands.
    return readFile(std::string(TOLVIX_TEST_DATA) + "/plots/" + name);
}

TEST_F(PlotDeviceTest, TheSceneGivesTheGoldenFiles)
{
    struct Case
    {
        const char *file;
        std::function<std::string()> plot;
    };
    // The plots are functions so that each makes its settings just before it runs. Nothing resets
    // the settings between the cases: the last one is plotted with what the two before it have
    // set, so their order matters for the golden files.
    const Case cases[] = {
        {"scene-h.plt",
         [] {
             settings().setHpglTextMode(1);
             return hpgl2Plot(drawGoldenScene);
         }},
        {"scene-h2.plt",
         [this] {
             C_defaults &s = settings();
             s.setHpglTextMode(1);
             s.setH2Sequence(2);
             s.setPlotSizeFromDrawing(1);
             s.setHpglPenWidths(1);
             s.setPlotCopies(2);
             writeUserFile("~h2_start", "start one\r\nstart two\n");
             writeUserFile("~h2_stop", "stop");
             setHpgl2Mode(1);
             return hpgl2Plot(drawGoldenScene);
         }},
        {"scene-hpgl.plt", [] { return hpglPlot(drawGoldenScene); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.plot(), golden(c.file));
    }
}

// Long enough to be written to the file in several pieces.
TEST_F(PlotDeviceTest, TheFileHoldsWhatMemoryGetsAndAFileThatCannotBeOpenedIsReported)
{
    // 5000 segments give more than 100000 characters, which the size check below confirms, so a
    // fault at the border between two pieces would show in the comparison.
    const T_drawing drawing = [](C_display &d) {
        for (int i = 0; i < 5000; ++i)
            d.segment(C_line_geometry(C_point(i % 90, i % 50), C_point(i % 70, i % 30)),
                      penOf(1 + i % 3), 0);
    };
    const std::string path = (root / "lines.plt").string();
    C_plot_params params = paramsOf();
    params.fileName = path.c_str();
    int status = 0;
    params.status = &status;
    // The device is destroyed at the end of each pass, which completes the file before the next
    // one opens it.
    for (int run = 0; run < 2; ++run) { // the second run replaces the first file
        C_hpglplotter device(params);
        drawing(device);
    }
    EXPECT_EQ(status, 0);
    const std::string inMemory = hpglPlot(drawing);
    EXPECT_GT(inMemory.size(), 100000u);
    EXPECT_EQ(readFile(path), inMemory);

    // The folder does not exist, so opening the file fails.
    const std::string folder = (root / "no-such-folder" / "lines.plt").string();
    params.fileName = folder.c_str();
    {
        // params still points to status, whose 0 from the runs before is taken as the text variant
        // here and replaced by the error number.
        C_hpgl2plotter device(params);
        drawing(device);
    }
    EXPECT_EQ(status, 60);
}

// An HP-GL/2 file without drawing, by plot type: the set-up, then the moves back home.
TEST_F(PlotDeviceTest, TheSetUpFollowsThePlotType)
{
    // DT makes character 3 the end of a label, which is why the expected labels in the other tests
    // close with "\x03;". PR switches to relative coordinates.
    const std::string setUp = "\x1b.P1:\nDT\x03;\nLT;\nPR;\nCS ;\nSS;\nCT 1;\n";
    // The moves are relative and add up to zero (40 and -40 in x), so the pen ends where it began.
    const std::string home = "PU40,0;\nPU0,0;\nPU0,0;\nPU0,0;\nPU-40,0;\nSP0;\n";
    struct Case
    {
        const char *name;
        short hpgl2;
        int variant;
        int fillMode;
        double formatFactor;
        std::string expected;
    };
    // The page size is the window times 40 steps times the format factor: 100 * 40 * 1.5 = 6000
    // and 60 * 40 * 1.5 = 3600. A factor of 0.5 counts as 1 and gives 4000 and 2400. PS is written
    // in the H2 cases alone, although the size setting is on throughout, and TR needs the area
    // fill mode as well.
    const Case cases[] = {
        {"H", 0, 0, 1, 1.5, setUp + home},
        {"Hf", 0, 1, 1, 1.5, setUp + "PG;\n" + home},
        {"H2 with areas", 1, 0, 1, 1.5,
         "BP;\nIN;PS6000,3600;\n" + setUp + "NP 32;\nTR 0;\n" + home + "PG;\n"},
        {"H2 without areas, format factor below 1", 1, 0, 0, 0.5,
         "BP;\nIN;PS4000,2400;\n" + setUp + "NP 32;\n" + home + "PG;\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_defaults &s = settings();
        s.setPlotSizeFromDrawing(1);
        s.setHpglFillMode(c.fillMode);
        s.setPlotFormatFactor(c.formatFactor);
        // Set for each case because the device clears the mode at its end, as the last check
        // confirms.
        setHpgl2Mode(c.hpgl2);
        EXPECT_EQ(hpgl2Plot([](C_display &) {}, paramsOf(), c.variant), c.expected);
        EXPECT_EQ(hpgl2Mode(), 0);
    }
}

// Where one line from the plot origin ends, in plotter steps: the point limits, truncation toward
// zero, the mirror and the rotation, and steps too large for six digits.
TEST_F(PlotDeviceTest, PointsBecomeTruncatedRelativeSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        double scale;
        short flags;
        C_point p;
        const char *expected; // the step from the origin; null when the point is not plotted
    };
    // One unit is 40 steps at scale 1, so 0.025 gives 1 and -0.05 gives -2. The rotated step runs
    // from (100, 0) to (80, 10), which is -20 and 10 units or -800 and 400 steps. The limit is in
    // drawing units and still belongs to the plot: 64000 * 0.5 * 40 = 1280000 and 32000 * 2 * 40 =
    // 2560000.
    const Case cases[] = {
        {"a little right of the origin", 1, 0, {0.0124, 0}, "PD0,0;"},
        {"a little left of the origin", 1, 0, {-0.0124, 0}, "PD0,0;"},
        {"a whole step", 1, 0, {0.025, -0.05}, "PD1,-2;"},
        {"mirrored: x grows to the left", 1, 1, {10, 5}, "PD-400,200;"},
        // The origin turns to (100, 0), the point to (80, 10).
        {"rotated", 1, 2, {10, 20}, "PD-800,400;"},
        {"on the limit at scale 0.5", 0.5, 0, {64000, 0}, "PD1280000,0;"},
        {"beyond the limit at scale 0.5", 0.5, 0, {64000.5, 0}, nullptr},
        {"on the limit at scale 2", 2, 0, {0, -32000}, "PD0,-2560000;"},
        {"beyond the limit at scale 2", 2, 0, {0, 32000.5}, nullptr},
        {"not a number", 1, 0, {nan, 0}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plot = hpgl2Plot(
            [&](C_display &d) {
                d.moveTo(C_point(0, 0));
                d.lineTo(c.p);
                // The way back to the origin tells whether the point was plotted. If it was, there
                // are two PD commands and the first is the step looked for; if not, this line
                // gives the single one, with length zero.
                d.lineTo(C_point(0, 0));
            },
            paramsOf(c.scale, c.flags));
        // Collects each PD command up to its line end, in the order of plotting.
        std::vector<std::string> steps;
        for (auto at = plot.find("PD"); at != std::string::npos; at = plot.find("PD", at + 1))
            steps.push_back(plot.substr(at, plot.find('\n', at) - at));
        // A point not plotted leaves the plotter where it was.
        EXPECT_EQ(steps.size(), c.expected ? 2u : 1u) << plot;
        EXPECT_EQ(steps.front(), c.expected ? c.expected : "PD0,0;") << plot;
    }
}

// The colour of "PC" by the colour mode: the colour byte, the pen, or the layer's colour.
TEST_F(PlotDeviceTest, PenColoursAndWidthsGoWithEverySetColourAndThePenOnlyWithAChange)
{
    struct Case
    {
        int16_t colourMode;
        const char *colour;
    };
    const Case cases[] = {
        {0, "PC4,255,182,202;\n"}, // colour byte 5: #ffb6ca
        {1, "PC4,255,197,117;\n"}, // pen 4, screen colour 3: #ffc575
        {2, "PC4,127,255,212;\n"}, // layer 1 has the first layer colour, aquamarine
    };
    settings().setHpglPenWidths(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colourMode);
        settings().setColorMode(c.colourMode);
        // The device of the case before has cleared the mode, so it is set again.
        setHpgl2Mode(1);
        const std::string plot = hpgl2Plot([](C_display &d) {
            d.setColor(penOf(4), 0);
            d.setColor(penOf(4), 0);
        });
        // The second call with the same pen writes colour and width again but does not select the
        // pen a second time.
        EXPECT_EQ(countOccurrences(plot, "SP4;\n"), 1);
        EXPECT_EQ(countOccurrences(plot, c.colour + std::string("PW0.5,4;\n")), 2) << plot;
    }
}

TEST_F(PlotDeviceTest, TheExportPenTableRenumbersPensAndKeepsAPenWithoutEntryAtZero)
{
    setExportPenMapping(true);
    setExportPen(4, 7);
    // An entry of 0 means that the pen has none. Pen 12 then takes the entry of pen 4, and pen 13
    // that of pen 5, eight lower in both cases.
    setExportPen(12, 0);
    setExportPen(5, 0);
    const std::string plot = hpgl2Plot([](C_display &d) {
        d.setColor(penOf(12), 0); // no entry: pen 4's
        d.setColor(penOf(12), 0); // written again while the table is on
        d.setColor(penOf(13), 0); // neither 13 nor 5 has one
    });
    EXPECT_EQ(countOccurrences(plot, "SP7;\n"), 2);
    EXPECT_EQ(countOccurrences(plot, "SP0;\n"), 2); // and the one at the end
}

TEST_F(PlotDeviceTest, CirclesAndPolygons)
{
    const std::string plot = hpgl2Plot([](C_display &d) {
        // The radius 0.01 is 0.4 steps and would truncate to 0, but the circle is written with
        // radius 1. The centre (10, 10) becomes 400,400.
        d.arc(C_arc_geometry(C_point(10, 10), 0.01, 0, 2 * pi), penOf(1), 0);
        // Two corners enclose no area, so the polygon is dropped without a polygon command.
        C_mplist two;
        two.append(C_point(1, 1));
        two.append(C_point(2, 2));
        d.fillPolygon(two, 1, 0);
    });
    EXPECT_EQ(countOccurrences(plot, "PU400,400;\nCI1,1;\n"), 1);
    EXPECT_EQ(countOccurrences(plot, "PM0"), 0);
}

// Label texts of an HP-GL/2 file: the drops, the limits and the variant 3 characters.
TEST_F(PlotDeviceTest, LabelsOfTexts)
{
    writeLib("messages_qt", "659\t: Text zu lang\n");
    C_text_params noLineFeed = textOf("AB", "std");
    noLineFeed.text = "AB"; // counting the lines ended it
    C_text_params low = textOf("low\n", "std");
    low.height = 0.1f;
    C_text_params higher = textOf("higher\n", "std");
    higher.height = 0.11f;
    // One character more than the limit of 80 set below.
    const std::string longLine(81, 'x');
    struct Case
    {
        const char *name;
        C_text_params text;
        int variant;
        const char *expected;
        int count;
    };
    // Character 3 inside a text would end the label early, so it goes out as a blank, and so does
    // the carriage return. In "mass" the symbols are stroked or drawn as circles and leave a blank
    // in the label, as "~0.1" shows with " 0.1". Variant 3 replaces them one for one instead: {
    // becomes @, | becomes `, } becomes # and ~ becomes $. The doubled long line has 162
    // characters, beyond the 148 of variant 3.
    const Case cases[] = {
        {"control characters go out as blanks", textOf("A\x03;B\rC\n", "std"), 0,
         "LBA ;B C\r\x03;\n", 1},
        {"a last line without line feed", noLineFeed, 0, "LBAB\r\x03;\n", 1},
        {"height 0.1", low, 0, "LB", 0},
        {"height 0.11", higher, 0, "LBhigher\r", 1},
        {"another font is stroked", textOf("other\n", "DIN1"), 0, "LB", 0},
        {"no font is stroked", textOf("none\n", ""), 0, "LB", 0},
        {"the plus-minus sign stroked", textOf("~0.1\n", "mass"), 0, "LB 0.1\r", 1},
        {"the degree sign as a circle", textOf("|\n", "mass"), 0, "CI", 1},
        {"variant 3 substitutes", textOf("{|}~0.1\n", "mass"), 3, "LB@`#$0.1\r\x03;\n", 1},
        {"variant 3 labels without font", textOf("none\n", ""), 3, "LBnone\r", 1},
        {"a line longer than setting 101", textOf((longLine + "\n").c_str(), "std"), 0, "LB",
         0},
        {"variant 3 takes 148 characters", textOf((longLine + longLine + "\n").c_str(), "std"),
         3, "LB", 0},
    };
    settings().setPlotMaxTextLength(80);
    settings().setHpglTextMode(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plot = hpgl2Plot(
            [&](C_display &d) { d.text(c.text, penOf(1), 0); }, paramsOf(), c.variant);
        EXPECT_EQ(countOccurrences(plot, c.expected), c.count) << plot;
    }
}

TEST_F(PlotDeviceTest, ATextTooLongIsReportedWithItsFirstTenCharacters)
{
    writeLib("messages_qt", "659\t: Text zu lang\n");
    settings().setPlotMaxTextLength(80);
    settings().setHpglTextMode(1);
    // Made before plotting so that it is there to collect the message.
    C_scripted_shell shell;
    // 10 digits and 71 further characters make 81, one over the limit of 80.
    const std::string line = "0123456789" + std::string(71, 'x') + "\n";
    hpgl2Plot([&](C_display &d) { d.text(textOf(line.c_str(), "std"), penOf(1), 0); });
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], "0123456789: Text zu lang");
}

TEST_F(PlotDeviceTest, TheHpglPlotterUsesItsOwnUnitAndLabelsEveryCharacter)
{
    const std::string lines = hpglPlot([](C_display &d) {
        d.setColor(penOf(2), 0);
        d.setColor(penOf(2), 0);
        d.lineTo(C_point(1, 0));
        d.lineTo(C_point(101, 0));
    });
    // With an unchanged pen this plotter writes nothing for the second setColor.
    EXPECT_EQ(countOccurrences(lines, "SP2;\n"), 1);
    // 100 units come out as 4011 steps, where the HP-GL/2 plotter with its 40 steps per unit would
    // give 4000.
    EXPECT_EQ(countOccurrences(lines, "PD40,0;\nPD4011,0;\n"), 1);

    const std::string labels = hpglPlot([](C_display &d) {
        d.text(textOf("abcde\nfg\n", "std"), penOf(1), 0);
        d.text(textOf("stroked\n", "DIN1"), penOf(1), 0);
    });
    // Each character gets a label of its own, and "fg" is filled with three blanks to the length
    // of "abcde": 5 + 5 = 10 labels. The text in "DIN1" is stroked and adds none.
    EXPECT_EQ(countOccurrences(labels, "LB"), 10);
    EXPECT_EQ(countOccurrences(labels, "LB \r\x03;\n"), 3); // the filling blanks
    EXPECT_EQ(countOccurrences(labels, "LBs"), 0);
}

} // namespace
