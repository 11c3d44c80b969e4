/*
 * Runs drawing calls through two plotter devices, C_benplotter and C_benplotter_pl, and compares
 * the command text they produce. A device hands its text in pieces to a callback, which plotted()
 * joins into one string; drawnLines() then cuts off the start and end commands so that a test sees
 * its own drawing alone. The coordinates in the commands are steps relative to the last position,
 * 40 per plotted unit on the first device and 20 on the second. Plot offset and accuracies come
 * from the global settings, which the fixture sets before each test.
 */
#include "devices/ben_plotter.h"

#include "foundation/geometry_records.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/program_state.h"
#include "support/text_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// A pen record with only the pen and the line type set.
C_pen_record plainPen(uint8_t pen, uint8_t lineType = 0)
{
    C_pen_record record;
    record.pen = pen;
    record.lineType = lineType;
    return record;
}

// The plot window (0, 0) to (200, 100), the origin at its lower-left corner.
C_plot_params benParams(double scale, short flags = 0)
{
    // The tests pass flags 1 for a mirrored plot. The window's right end matters just there, as
    // the starting point of the mirrored plot.
    C_plot_params params;
    params.window = C_box(0, 0, 200, 100);
    params.scale = scale;
    params.flags = flags;
    return params;
}

// What a device writes into memory from construction to destruction.
template <typename Device, typename Draw>
std::string plotted(const C_plot_params &params, Draw draw)
{
    // The device must be destroyed before the string is returned, because its destructor writes
    // the end commands. The string is declared outside the block since the callback appends to it
    // until then.
    std::string bytes;
    {
        Device device(params, [&bytes](std::string_view piece) { bytes += piece; });
        draw(device);
    }
    return bytes;
}

// The lines of the file between the start and the end commands (the drawing alone).
std::vector<std::string> drawnLines(const std::string &bytes, size_t startLines, size_t endLines)
{
    // Each line keeps its line feed, and a rest without one is dropped. With fewer lines than the
    // start and end commands together the result is empty, as the iterators would otherwise cross.
    // Seven lines with 2 and 4 to cut leave the third line alone.
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(bytes.substr(at, end - at + 1));
    if (lines.size() < startLines + endLines)
        return {};
    return {lines.begin() + static_cast<long>(startLines),
            lines.end() - static_cast<long>(endLines)};
}

// The counts fit plots that are not mirrored. A mirrored one ends with three lines instead of
// four, so its test compares the whole output. The return to 0 has to be counted even if the
// plotter already stands there.
std::vector<std::string> drawnOnB(const C_plot_params &params,
                                  const std::function<void(C_display &)> &draw)
{
    // Start: "MV 40 0", the offset; end: back to 0, the offset, "MV -40 0", "NP 0".
    return drawnLines(plotted<C_benplotter>(params, draw), 2, 4);
}

std::vector<std::string> drawnOnPl(const C_plot_params &params,
                                   const std::function<void(C_display &)> &draw)
{
    // Start: the offset; end: back to 0, the offset, 100 closing lines, "NP 0".
    return drawnLines(plotted<C_benplotter_pl>(params, draw), 1, 103);
}

class BenPlotterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // On C_benplotter this offset is 10 * 40 = 400 and 5 * 40 = 200 steps, the numbers seen in
        // the mirrored plot below.
        settings().setPlotOffset(C_point(10, 5));
        settings().setPlotTextAccuracy(0.05);
        settings().setPlotArcAccuracy(0.02);
    }

    // Constructed before SetUp() changes the settings and destroyed after the test has ended.
    ProgramStateGuard state;
};

// The scene of the golden files: lines of three pens, a dashed line, an arc, a text in the
// plotter's font "std" and one in "mass" with its four symbols.
void drawBenScene(C_display &device)
{
    device.segment(C_line_geometry(C_point(10, 10), C_point(110, 10)), plainPen(1), 0);
    // The end at 60.0125 falls between two steps: 60.0125 * 40 = 2400.5, so the golden files also
    // cover the rounding.
    device.segment(C_line_geometry(C_point(110, 10), C_point(110, 60.0125)), plainPen(2), 0);
    device.segment(C_line_geometry(C_point(20, 20), C_point(80, 50)), plainPen(4), 0);
    device.segment(C_line_geometry(C_point(10, 80), C_point(40, 80)), plainPen(1, 1), 0);
    device.arc(C_arc_geometry(C_point(150, 50), 20, 0.25 * pi, pi), plainPen(2), 0);
    C_text_params label = textOf("Welle\nli", "std", 20, 30);
    label.option = 2;
    device.text(label, plainPen(1), 0);
    C_text_params measure = textOf("|45 }20 ~0,1 {8", "mass", 60, 90);
    measure.angle = 0.1;
    device.text(measure, plainPen(3), 0);
}

TEST_F(BenPlotterTest, TheSceneGivesTheGoldenFiles)
{
    struct Case
    {
        const char *file;
        std::string bytes;
    };
    const Case cases[] = {
        {"scene-ben.plt", plotted<C_benplotter>(benParams(1.0), drawBenScene)},
        {"scene-ben-mirrored.plt", plotted<C_benplotter>(benParams(1.0, 1), drawBenScene)},
        {"scene-ben-pl.plt", plotted<C_benplotter_pl>(benParams(1.0), drawBenScene)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.bytes, fileText(std::string(TOLVIX_TEST_DATA) + "/plots/" + c.file)) << c.file;
}

using Lines = std::vector<std::string>;

TEST_F(BenPlotterTest, AMoveOfNoStepWritesNothingADrawOfNoStepIsWritten)
{
    const auto draw = [](C_display &device) {
        // The plotter already stands at (0, 0). The move is dropped, but the draw goes out; the
        // last number of a "PL" line is 1 for a draw and 0 for a move.
        device.moveTo(C_point(0, 0));
        device.lineTo(C_point(0, 0));
    };
    EXPECT_EQ(drawnOnB(benParams(1.0), draw), Lines{"DR 0 0\n"});
    EXPECT_EQ(drawnOnPl(benParams(1.0), draw), Lines{"PL 0 0 1 \n"});
}

TEST_F(BenPlotterTest, APenCommandIsWrittenOnlyWhenThePenChanges)
{
    const auto draw = [](C_display &device) {
        // The command number is the pen minus 1. On C_benplotter the repeated 1 and 5 give nothing
        // new. On the other device 5 is stored as 3, so the second 5 differs from the stored pen
        // and "NP 2" is written again.
        for (uint8_t pen : {1, 1, 5, 5, 2})
            device.setColor(plainPen(pen), 0);
    };
    EXPECT_EQ(drawnOnB(benParams(1.0), draw), (Lines{"NP 0\n", "NP 4\n", "NP 1\n"}));
    // The step-file plotter folds the pens above 2 into pen 3, and compares before folding.
    EXPECT_EQ(drawnOnPl(benParams(1.0), draw),
              (Lines{"NP 0 \n", "NP 2 \n", "NP 2 \n", "NP 1 \n"}));
}

// A point beyond the limits leaves no trace and does not move the plotter; one on the limit is
// plotted, its steps written whole even beyond a million.
TEST_F(BenPlotterTest, PointsBeyondTheLimitsAreSkipped)
{
    struct Case
    {
        double scale;
        double limit;
        const char *onB;
        const char *onPl;
    };
    for (const Case &c : {Case{0.5, 64000, "DR 1280000 0\n", "PL 640000 0 1 \n"},
                          Case{2.0, 32000, "DR 2560000 0\n", "PL 1280000 0 1 \n"}}) {
        const auto draw = [&c](C_display &device) {
            // The two skipped points lie just 0.001 outside, one in x and one in negative y. The
            // third line still starts from (0, 0), so its length is the full limit: 64000 * 0.5 *
            // 40 = 1280000 steps.
            device.lineTo(C_point(c.limit + 0.001, 0));
            device.lineTo(C_point(0, -c.limit - 0.001));
            device.lineTo(C_point(c.limit, 0));
        };
        EXPECT_EQ(drawnOnB(benParams(c.scale), draw), Lines{c.onB}) << c.scale;
        EXPECT_EQ(drawnOnPl(benParams(c.scale), draw), Lines{c.onPl}) << c.scale;
    }
}

TEST_F(BenPlotterTest, StepsAreTruncatedTowardZero)
{
    const auto draw = [](C_display &device) {
        // The target is truncated first and the difference taken afterwards. 0.0124 * 40 = 0.496
        // gives 0, and 0.0251 * 40 = 1.004 gives 1, with the same result below zero. The way back
        // from (1, -1) to (0, 0) is then -1 1.
        device.lineTo(C_point(0.0124, -0.0124));
        device.lineTo(C_point(0.0251, -0.0251));
        device.lineTo(C_point(0.0124, 0));
    };
    EXPECT_EQ(drawnOnB(benParams(1.0), draw), (Lines{"DR 0 0\n", "DR 1 -1\n", "DR -1 1\n"}));
}

TEST_F(BenPlotterTest, AMirroredPlotGrowsToTheLeftFromTheWindowsRightEnd)
{
    const std::string bytes = plotted<C_benplotter>(benParams(1.0, 1), [](C_display &device) {
        device.moveTo(C_point(10, 0));
    });
    // The first move goes to the right end of the window, 200 * 40 = 8000 steps. From there x runs
    // backwards: the offset is -400 instead of 400, and the move to x = 10 is -400 as well.
    EXPECT_EQ(bytes, "MV 8000 0 \n"
                     "MV -400 200\n"
                     "MV -400 0\n"
                     "MV 400 0\n"
                     "MV 400 -200\n"
                     "NP 0 \n");
    // The step-file plotter never mirrors.
    EXPECT_EQ(drawnOnPl(benParams(1.0, 1), [](C_display &device) { device.moveTo(C_point(10, 0)); }),
              Lines{"PL 200 0 0 \n"});
}

TEST_F(BenPlotterTest, TheStepFileEndsWithAHundredEmptyStepsAndPenZero)
{
    settings().setPlotOffset(C_point(1, 2));
    const std::string bytes = plotted<C_benplotter_pl>(benParams(2.0), [](C_display &device) {
        device.lineTo(C_point(1, 1));
    });
    // The scale of 2 applies to the drawn point, 1 * 2 * 20 = 40 steps, but not to the opening
    // offset of 1 * 20 and 2 * 20.
    std::string expected = "PL 20 40 0 \nPL 40 40 1 \nPL -40 -40 0 \nPL -40 -80 0 \n";
    for (int i = 0; i < 100; ++i)
        expected += "PL 0 0 0 \n";
    EXPECT_EQ(bytes, expected + "NP 0 \n");
}

bool writesCharacters(const Lines &lines)
{
    // A text written as characters shows up as a "TX" command; a text drawn as strokes has none.
    for (const std::string &line : lines)
        if (line.starts_with("TX"))
            return true;
    return false;
}

TEST_F(BenPlotterTest, TheFontHeightAndSlantDecideWhetherTheCharactersAreWritten)
{
    struct Case
    {
        const char *font;
        float height;
        float slant;
        bool onB;
        bool onPl;
    };
    // Other fonts and slanted texts on the step-file plotter are strokes of the stroke font.
    const Case cases[] = {
        {"std", 3.5f, 0.0f, true, true},    {"", 3.5f, 0.0f, true, true},
        {"mass", 3.5f, 0.0f, true, true},   {"DIN1", 3.5f, 0.0f, false, false},
        {"std", 0.1f, 0.0f, false, false},  {"std", -0.1f, 0.0f, false, false},
        {"std", 0.11f, 0.0f, true, true},   {"std", -0.11f, 0.0f, true, true},
        {"std", 3.5f, 0.2f, true, false},
    };
    for (const Case &c : cases) {
        const auto draw = [&c](C_display &device) {
            C_text_params text = textOf("M10\n", c.font, 20, 20);
            text.height = c.height;
            text.slant = c.slant;
            device.text(text, plainPen(1), 0);
        };
        EXPECT_EQ(writesCharacters(drawnOnB(benParams(1.0), draw)), c.onB) << c.font << c.height;
        EXPECT_EQ(writesCharacters(drawnOnPl(benParams(1.0), draw)), c.onPl) << c.font << c.height;
    }
}

std::vector<std::string> characterLines(const Lines &lines)
{
    // Leaves out the moves and pen commands around a text, so the tests compare the character
    // commands alone, in their order.
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (line.starts_with("TX"))
            found.push_back(line);
    return found;
}

TEST_F(BenPlotterTest, LongLinesGoOutInPieces)
{
    // The lengths are the longest pieces of the two devices, 255 and 99 characters. Three more
    // characters force a second piece, while a line of exactly that length must go out whole with
    // no empty piece after it.
    const std::string a255(255, 'a');
    const std::string b99(99, 'b');
    const auto drawLine = [](const std::string &line) {
        // Captures a copy of the line, so the returned function does not depend on the lifetime of
        // the argument.
        return [line](C_display &device) {
            device.text(textOf((line + "\n").c_str(), "std", 0, 0), plainPen(1), 0);
        };
    };
    // A full piece of a split line has two spaces after "TX" and a blank before the line feed,
    // unlike the unsplit line of 255 characters below.
    EXPECT_EQ(characterLines(drawnOnB(benParams(1.0), drawLine(a255 + "xyz"))),
              (Lines{"TX  255 " + a255 + " \n", "TX 3 xyz \n"}));
    EXPECT_EQ(characterLines(drawnOnB(benParams(1.0), drawLine(a255))),
              Lines{"TX 255 " + a255 + "\n"});
    EXPECT_EQ(characterLines(drawnOnPl(benParams(1.0), drawLine(b99 + "xyz"))),
              (Lines{"TX  99 " + b99 + " \n", "TX 3 xyz \n"}));
    EXPECT_EQ(characterLines(drawnOnPl(benParams(1.0), drawLine(b99))),
              Lines{"TX 99 " + b99 + " \n"});
}

// The text record ends every line with a line feed; a text whose last line has none keeps it.
TEST_F(BenPlotterTest, ALastLineWithoutLineFeedIsWrittenToo)
{
    const auto draw = [](C_display &device) {
        C_text_params text = textOf("", "std", 0, 0);
        // The text is replaced after textOf() has filled the record, so the line count and the
        // longest line must be set by hand to match it.
        text.text = "ab\nc";
        text.lineCount = 2;
        text.longestLine = 2;
        text.option = 2;
        device.text(text, plainPen(1), 0);
    };
    // The shorter line is filled up in front to the two characters of the longest one: "c" goes
    // out as " c" with the count 2.
    EXPECT_EQ(characterLines(drawnOnB(benParams(1.0), draw)), (Lines{"TX 2 ab\n", "TX 2  c\n"}));
    EXPECT_EQ(characterLines(drawnOnPl(benParams(1.0), draw)), (Lines{"TX 2 ab \n", "TX 2  c \n"}));
}

} // namespace
