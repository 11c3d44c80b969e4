/*
 * Checks the settings object, its built-in values, conversions and limits, together with the
 * helpers around it: output mode numbers, sheet formats, the automatic layer table with its text
 * configuration, and the handler base class. Tests on the fixture reach one shared object through
 * settings(), so a value set early in a test is seen by the calls after it, and the order of
 * setters matters. Tests without the fixture work on local tables and boxes and need no
 * installation. Many of them run a table of cases through one loop and print the failing case's
 * input with the message.
 */
#include "settings/settings.h"

#include "foundation/handler.h"
#include "settings/auto_layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/sheet_formats.h"
#include "support/error_trap.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using std::numbers::pi;

// A fresh installation and user folder for each test; the settings object is built on first use
// and makes the user folder the current folder.
class SettingsTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Message 603 supplies the word that the scale tests expect in front of the shown scale.
        // The catalogue holds single-byte text, so the sharp s is written as \xDF; the escape ends
        // there because the following s is no hex digit.
        writeLib("messages_qt", "603\tMa\xDFstab\n");
    }
};

TEST_F(SettingsTest, FreshObjectHasTheBuiltInValues)
{
    C_defaults &s = settings();
    EXPECT_EQ(s.getFileState(), 0);
    EXPECT_EQ(s.getScale(), 1.0);
    EXPECT_EQ(s.getUnitFactor(), 1.0);
    EXPECT_EQ(s.getScaleFactor2(), 0.0);
    EXPECT_EQ(s.getOutputMode(), T_output_mode::drawing);
    EXPECT_EQ(s.getAngleUnit(), 360);
    EXPECT_EQ(s.getCoordSystem(), 1);
    EXPECT_EQ(s.getSheetFormat(), 3);
    EXPECT_EQ(*s.getDrawingArea(), C_box(0, 0, 420, 297));
    EXPECT_EQ(s.getWritingLayer(), 1);
    EXPECT_EQ(s.getCurrentPen(), 3);
    EXPECT_EQ(s.getCurrentColor(), 0);
    EXPECT_EQ(s.getInsertLayerMode(), 207);
    EXPECT_EQ(s.getDefaultElementFlags(), 11);
    EXPECT_EQ(s.getColorMode(), 1);
    EXPECT_EQ(s.getAutoLayerOn(), 0);
    EXPECT_EQ(s.getAutoLayerByPen(), 1);
    EXPECT_EQ(s.getPickRadiusSize(), 3);
    EXPECT_EQ(s.getPlotCopies(), 1);
    EXPECT_EQ(s.getNcdDelay(), 2500);
    EXPECT_EQ(s.getPlotMaxTextLength(), 148);
    EXPECT_EQ(s.getWheelZoomStep(), 5);
    EXPECT_EQ(s.getSymbolBoxLimit(), 200);
    EXPECT_EQ(s.getDxfLanguage(), "N");
    EXPECT_EQ(s.getFilletRadiusValue(), 20.0);
    // Compared exactly, so the built-in angle is this nine-digit number and not pi / 4, unlike the
    // hatch angle further down.
    EXPECT_EQ(s.getChamferAngleRadians(), 0.785398163);
    EXPECT_EQ(s.getOriginalSizeZoomFactor(), 1.3);
    EXPECT_EQ(s.getAreaHatchDistance(), 0.5);

    const C_text_params &text = *s.getTextParams();
    EXPECT_EQ(text.height, 2.5f);
    EXPECT_EQ(text.font, "DIN1");
    const C_text_params &dimText = *s.getDimTextParams();
    EXPECT_EQ(dimText.font, "mass");
    EXPECT_EQ(dimText.lineCount, 1);
    const C_dim_record &dim = *s.getDimStyle();
    EXPECT_EQ(dim.font, "mass");
    EXPECT_EQ(dim.mhld, 1.0);
    EXPECT_EQ(dim.dtd, 1.0);
    EXPECT_EQ(dim.height, 2.5f);
    // The f suffix matters: 0.2 has no exact binary form, so 0.2f and the double 0.2 differ and an
    // exact comparison with the double would fail. For 2.5 both forms are equal.
    EXPECT_EQ(dim.charAdvance, 0.2f);

    const C_hatch_params hatch = s.getHatchParams();
    EXPECT_EQ(hatch.distance, 10.0);
    EXPECT_EQ(hatch.angle, pi / 4);
    const C_grid_params &grid = *s.getGridParams();
    EXPECT_EQ(grid.spacing, C_point(2, 2));
    EXPECT_EQ(grid.polarStep.distance, 30.0);
    EXPECT_DOUBLE_EQ(grid.polarStep.angle, pi / 9);
    EXPECT_EQ(s.getDigitizerParams()->drawCorners[1], C_point(1200, 900));
}

// A number from a table or a menu names a mode only when one has it: the gap at 15 and the
// numbers around the ends name none.
TEST(OutputModeTest, OnlyTheNumbersOfTheModesNameOne)
{
    for (int number = 1; number <= 16; ++number) {
        const std::optional<T_output_mode> mode = outputModeOf(number);
        // An assertion that ends the test, since a wrong answer here makes the rest of the loop
        // pointless; the number is printed to tell which one failed.
        ASSERT_EQ(mode.has_value(), number != 15) << number;
        if (mode) {
            EXPECT_EQ(static_cast<int>(*mode), number);
        }
    }
    // The extremes of int show that a number is refused by its full value and is not first cut
    // down to a smaller type.
    for (const int number : {0, -1, 17, 100, INT_MIN, INT_MAX})
        EXPECT_FALSE(outputModeOf(number).has_value()) << number;
}

TEST_F(SettingsTest, SixteenBitFieldsAnswerTheirLowBits)
{
    C_defaults &s = settings();
    // 0x10000 + 400 is 65936; its low 16 bits are 400. Likewise 0x30001 keeps only 1. The setters
    // take the wide value without complaint and the getters answer what is left.
    s.setAngleUnit(0x10000 + 400);
    s.setPrinterFit(0x30001);
    EXPECT_EQ(s.getAngleUnit(), 400);
    EXPECT_EQ(s.getPrinterFit(), 1);
}

TEST_F(SettingsTest, UserFolderBecomesTheCurrentFolderAndTheFolderSettings)
{
    C_defaults &s = settings();
    // The current folder is reported with symbolic links resolved, so the expected path must be
    // resolved too, or the comparison would fail where the temporary folder lies behind a link.
    const std::string user = fs::canonical(root / "user").string();
    EXPECT_EQ(fs::current_path().string(), user);
    for (const C_string &folder : {s.getPlotBackupFolder(), s.getAutosaveFolder(),
                                   s.getEpsConvertFolder(), s.getPostscriptFolder(),
                                   s.getInfoFilePath()})
        EXPECT_STREQ(folder.c_str(), user.c_str());
    EXPECT_STREQ(s.getFrameFolder().c_str(), (root.string() + "/biblio/formate").c_str());
    // The folder name ends in the numeric user id, so the expected text has to be put together at
    // run time.
    EXPECT_STREQ(s.getPdmCheckoutFolder().c_str(),
                 (root.string() + "/tolvix-" + std::to_string(getuid())).c_str());
    EXPECT_EQ(s.getLinuxEditor(), "kwrite");
    EXPECT_EQ(s.getWindowsEditor(), "xdg-open");
    EXPECT_EQ(s.getSpreadsheetProgram(), "xdg-open");
    EXPECT_EQ(s.getPdmReleasedState(), "Freigabe");

    // Without an installation variable the frame folder is the bare relative part.
    resetSettings();
    // The variable is removed after the reset and before the next settings() call, because that
    // call builds the object anew and the frame folder is formed then. The object is fetched again
    // here instead of using the reference from before the reset.
    unsetenv("TOLVIX");
    EXPECT_EQ(settings().getFrameFolder(), "/biblio/formate");
}

TEST_F(SettingsTest, ConstructionUnlocksAllLayersWithLayerOneEditable)
{
    C_defaults &s = settings();
    const C_layer_table &layers = s.getLayerTable();
    EXPECT_TRUE(layers.isUnlocked());
    // Layer 0 starts out editable just like layer 1; layer 2 is unlocked only. Number 255 answers
    // 0, neither unlocked nor editable, although the table as a whole counts as unlocked.
    EXPECT_EQ(layers.getState(0), C_layer_table::unlocked | C_layer_table::editable);
    EXPECT_EQ(layers.getState(1), C_layer_table::unlocked | C_layer_table::editable);
    EXPECT_EQ(layers.getState(2), C_layer_table::unlocked);
    EXPECT_EQ(layers.getState(255), 0);
    EXPECT_EQ(layers.getName(0).length(), 0);
    for (int layer : {s.getDimensionLayer(), s.getHatchLayer(), s.getTextLayer(),
                      s.getFourthDefaultLayer()})
        EXPECT_EQ(layer, 0);
}

TEST_F(SettingsTest, CoordinateRotationCountsOnlyWhileSwitchedOn)
{
    C_defaults &s = settings();
    EXPECT_FALSE(s.isCoordRotated());
    EXPECT_EQ(s.getCoordRotation(), 0.0);
    s.setCoordRotation(0.5);
    EXPECT_TRUE(s.isCoordRotated());
    EXPECT_EQ(s.getCoordRotation(), 0.5);
    s.clearCoordRotation();
    EXPECT_FALSE(s.isCoordRotated());
    EXPECT_EQ(s.getCoordRotation(), 0.0);
}

TEST_F(SettingsTest, PickDivisorFollowsThePickRadiusSize)
{
    // Sizes 1 to 3 halve the divisor at each step: 24, 12, 6. Any other size tried here, 0 and 7,
    // gets 12, the divisor of size 2.
    const struct
    {
        int size, divisor;
    } cases[] = {{1, 24}, {2, 12}, {3, 6}, {0, 12}, {7, 12}};
    C_defaults &s = settings();
    for (const auto &c : cases) {
        s.setPickRadiusSize(c.size);
        EXPECT_EQ(s.getPickDivisor(), c.divisor) << "size " << c.size;
    }
}

TEST_F(SettingsTest, ChamferAndCrossAnglesAreGivenInTheAngleUnit)
{
    // The unit is the number of parts in a full circle, so a value is radians * unit / (2 * pi):
    // pi / 4 gives 45 at 360 and 50 at 400.
    const struct
    {
        int unit;
        double radians, inUnit;
    } cases[] = {{360, pi / 4, 45}, {400, pi / 4, 50}, {400, pi / 2, 100}, {360, pi, 180}};
    C_defaults &s = settings();
    for (const auto &c : cases) {
        s.setAngleUnit(c.unit);
        s.setChamferAngleRadians(c.radians);
        s.setCrossAngleRadians(c.radians);
        EXPECT_DOUBLE_EQ(s.getChamferAngle(), c.inUnit) << c.unit << " " << c.radians;
        EXPECT_DOUBLE_EQ(s.getCrossAngle(), c.inUnit) << c.unit << " " << c.radians;
        // Now the way back: the value in the unit is set and the radians are read. The unit must
        // already be set, as it is used in both directions.
        s.setChamferAngle(c.inUnit);
        s.setCrossAngle(c.inUnit);
        EXPECT_DOUBLE_EQ(s.getChamferAngleRadians(), c.radians) << c.unit << " " << c.inUnit;
        EXPECT_DOUBLE_EQ(s.getCrossAngleRadians(), c.radians) << c.unit << " " << c.inUnit;
    }
}

TEST_F(SettingsTest, LengthsAreConvertedByUnitAndScale)
{
    // The internal length is value / unitFactor / scale. With 0.001, scale 2 and value 10 this is
    // 10 / 0.001 = 10000, then 10000 / 2 = 5000.
    const struct
    {
        double unitFactor, scale, value, internal;
    } cases[] = {
        {1.0, 1.0, 10, 10}, {0.001, 2, 10, 5000}, {0.001, 50, 1, 20}, {1 / 25.4, 1, 1, 25.4},
        {1.0, 0.5, 3, 6},
    };
    C_defaults &s = settings();
    for (const auto &c : cases) {
        s.setUnitFactor(c.unitFactor);
        // The scale is written straight into the attributes, which leaves out the rounding and the
        // scale display of setScale.
        s.getCurrentAttributes()->scale = c.scale;
        s.setOffsetDistance(c.value);
        s.setFilletRadius(c.value);
        s.setInterruptionGap(c.value);
        EXPECT_DOUBLE_EQ(s.toInternalLength(c.value), c.internal) << c.unitFactor << " " << c.scale;
        EXPECT_DOUBLE_EQ(s.getOffsetDistance(), c.internal);
        EXPECT_DOUBLE_EQ(s.getFilletRadius(), c.internal);
        EXPECT_DOUBLE_EQ(s.getInterruptionGap(), c.internal);
        // The Value getter answers the number as it was entered, while getOffsetDistance converts
        // it with the unit and scale in force.
        EXPECT_EQ(s.getOffsetDistanceValue(), c.value);
    }

    // Metre at 1:2: points, polar steps and the grid spacing convert their lengths only.
    s.setUnitFactor(0.001);
    s.getCurrentAttributes()->scale = 2;
    // One unit becomes 1 / 0.001 / 2 = 500, so (1, -3) gives (500, -1500) and the built-in grid
    // spacing of 2 gives 1000. The polar angle stays 0.25 because an angle has no length unit.
    EXPECT_EQ(s.toInternalPoint(1, -3), C_point(500, -1500));
    const C_polar polar = s.toInternalPolar(4, 0.25);
    EXPECT_DOUBLE_EQ(polar.distance, 2000);
    EXPECT_EQ(polar.angle, 0.25);
    EXPECT_EQ(s.getInternalGridSpacing(), C_point(1000, 1000));
}

TEST_F(SettingsTest, PenWidthsAreNumberedOneToTwentyAndClamped)
{
    C_defaults &s = settings();
    EXPECT_EQ(s.getPenWidth(1), 0.18);
    EXPECT_EQ(s.getPenWidth(9), 2.8);
    EXPECT_EQ(s.getPenWidth(10), 0.18);
    EXPECT_EQ(s.getPenWidth(20), 0.25);

    s.setPenWidth(1, 0.3);
    s.setPenWidth(20, 0.9);
    s.setPenWidth(21, 5.0);     // no such pen: ignored
    s.setPenWidth(0, 5.0);
    const struct
    {
        // Reading and writing treat a wrong pen differently: reading clamps to the nearest pen, so
        // 0 and -4 answer pen 1 and 21 answers pen 20, while writing to pen 0 or 21 above changed
        // nothing. Pen 2 still has its built-in width.
        int pen;
        double width;
    } cases[] = {{0, 0.3}, {-4, 0.3}, {1, 0.3}, {2, 0.25}, {20, 0.9}, {21, 0.9}, {1000, 0.9}};
    for (const auto &c : cases)
        EXPECT_EQ(s.getPenWidth(c.pen), c.width) << "pen " << c.pen;
}

TEST_F(SettingsTest, LayerColoursCoverLayersUpTo254)
{
    C_defaults &s = settings();
    s.setLayerColor(3, 5);
    EXPECT_EQ(s.getLayerColorEntry(3), 5);
    // 259 modulo 256 is 3, so this overwrites the colour 5 set just before.
    s.setLayerColor(256 + 3, 6);    // the layer is taken modulo 256
    EXPECT_EQ(s.getLayerColorEntry(3), 6);
    s.setLayerColor(254, 7);
    s.setLayerColor(255, 9);        // no entry: ignored
    EXPECT_EQ(s.getLayerColorEntry(254), 7);
    EXPECT_EQ(s.getLayerColorEntry(255), 0);
}

TEST_F(SettingsTest, ScaleIsRoundedToThreeDecimalsAndShown)
{
    // From 1 upwards the scale itself is rounded: 2.1237 becomes 2.124. Below 1 the reciprocal is
    // rounded: 1 / 0.3 = 3.3333 becomes 3.333 and 1 / 3.333 is stored. The shown text has two
    // decimals, so 2.124 still shows as 2.12, and scales below 1 are shown as n:1.
    const struct
    {
        double n, stored;
        const char *shown;
    } cases[] = {
        {2.12345, 2.123, " Ma\xDFstab 1:  2.12"},
        {2.1237, 2.124, " Ma\xDFstab 1:  2.12"},
        {50, 50, " Ma\xDFstab 1: 50.00"},
        {1, 1, " Ma\xDFstab 1:  1.00"},
        {0.3, 1 / 3.333, " Ma\xDFstab   3.33:1"},
        {0.5, 0.5, " Ma\xDFstab   2.00:1"},
        {1 / 2.9996, 1 / 3.0, " Ma\xDFstab   3.00:1"},
    };
    for (const auto &c : cases) {
        // A new shell for each case, so that the recorded texts hold only what this one setScale
        // call produced.
        C_scripted_shell shell;
        settings().setScale(c.n);
        EXPECT_DOUBLE_EQ(settings().getScale(), c.stored) << c.n;
        // The field is cleared before the new text is set.
        EXPECT_EQ(shell.scaleTexts, (std::vector<std::string>{"", c.shown})) << c.n;
    }
}

TEST_F(SettingsTest, ScaleOfZeroOrBelowOrWithoutRoundedValueKeepsTheOldScale)
{
    settings().setScale(2);
    // The tiny values fail through their reciprocal: 1 / 1e-310 is already infinite, while 1 /
    // 5.6e-309 is about 1.79e308, still finite but too large to be multiplied by 1000 for three
    // decimals. A NaN fails every ordered comparison, so it needs to be covered as well.
    for (double n : {0.0, -2.0, std::nan(""), 1e-310, 5.6e-309, 2.22508e-308}) {
        C_scripted_shell shell;
        settings().setScale(n);
        EXPECT_EQ(settings().getScale(), 2.0);
        // Not even the clearing text arrives: a refused scale leaves the display alone.
        EXPECT_TRUE(shell.scaleTexts.empty());
    }
}

TEST_F(SettingsTest, DrawingAreaAndSheetFormatChangeTogether)
{
    C_defaults &s = settings();
    EXPECT_EQ(s.setDrawingArea(C_box(0, 0, 1189, 841)), 0);
    EXPECT_EQ(s.getSheetFormat(), 0);
    // The return value is the index of the matching format. A box of no known size answers -1 but
    // is still taken as the drawing area.
    EXPECT_EQ(s.setDrawingArea(C_box(5, 5, 105, 105)), -1);
    EXPECT_EQ(s.getSheetFormat(), -1);
    EXPECT_EQ(*s.getDrawingArea(), C_box(5, 5, 105, 105));

    s.setSheetFormat(5);
    EXPECT_EQ(s.getSheetFormat(), 5);
    EXPECT_EQ(*s.getDrawingArea(), C_box(0, 0, 210, 148));
    // 7 is the first index past the last format, 6, and -1 is what an unmatched area answers;
    // handing that back must not disturb the format in force.
    for (int16_t index : {7, -1}) {
        s.setSheetFormat(index);    // not a DIN A index: nothing changes
        EXPECT_EQ(s.getSheetFormat(), 5);
        EXPECT_EQ(*s.getDrawingArea(), C_box(0, 0, 210, 148));
    }
}

TEST(SheetFormat, OnlyAnExactLandscapeSizeIsRecognised)
{
    // Only width and height count: a shifted A3 box and one given from the opposite corner are
    // still index 3. Portrait A3, a width 0.0001 too large and an empty box match nothing.
    const struct
    {
        C_box box;
        int index;
    } cases[] = {
        {C_box(0, 0, 420, 297), 3},      {C_box(10, 10, 430, 307), 3},
        {C_box(420, 297, 0, 0), 3},      {C_box(0, 0, 297, 420), -1},
        {C_box(0, 0, 420.0001, 297), -1}, {C_box(0, 0, 1189, 841), 0},
        {C_box(-74, -52.5, 74, 52.5), 6}, {C_box(0, 0, 0, 0), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findSheetFormat(c.box), c.index) << c.box;
}

TEST(SheetFormat, BoxOfAnUnknownIndexIsA3)
{
    const struct
    {
        int index;
        C_box box;
    } cases[] = {{0, C_box(0, 0, 1189, 841)}, {4, C_box(0, 0, 297, 210)},
                 {7, C_box(0, 0, 420, 297)},  {-1, C_box(0, 0, 420, 297)}};
    for (const auto &c : cases) {
        // The box starts with values that fit no format, so a call that left it unwritten would
        // show up, also for the unknown indices that fall back to A3.
        C_box box(1, 2, 3, 4);
        sheetFormatBox(c.index, box);
        EXPECT_EQ(box, c.box) << "index " << c.index;
    }
}

TEST(AutoLayerTable, LooksUpByLineTypeAndPenOrColour)
{
    C_auto_layer_table table;
    EXPECT_EQ(table.getEntry(0, 0), 0);
    EXPECT_EQ(table.getEntry(69, 19), 0);
    table.setEntry(3, 19, 7);
    table.setEntry(3, 0, 8);
    table.setEntry(69, 2, 9);
    table.setEntry(70, 0, 5);       // outside the table: ignored
    table.setEntry(0, 20, 5);

    // By pen the column is pen - 1, by colour it is the colour itself: pen 20 and colour 19 both
    // reach column 19 and layer 7. Pen 0 and 21, colour 20 and line types -1 and 70 lie outside
    // the table and answer 0, the same as an entry never set.
    const struct
    {
        int lineType, colour, pen;
        bool byPen;
        int layer;
    } cases[] = {
        {3, 0, 20, true, 7},  {3, 19, 1, false, 7}, {3, 0, 1, true, 8},  {3, 0, 1, false, 8},
        {69, 2, 3, true, 9},  {69, 2, 1, false, 9}, {4, 0, 20, true, 0}, {3, 0, 0, true, 0},
        {3, 0, 21, true, 0},  {3, 20, 1, false, 0}, {70, 0, 1, true, 0}, {-1, 0, 1, true, 0},
        {0, 0, 1, false, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(table.layerFor(c.lineType, c.colour, c.pen, c.byPen), c.layer)
            << c.lineType << " " << c.colour << " " << c.pen << " " << c.byPen;

    table.clear();
    EXPECT_EQ(table.getEntry(3, 19), 0);
}

// Whole columns, then whole rows, then single entries: each kind overrides the one before.
TEST(AutoLayerConfig, RowsOverrideColumnsAndEntriesOverrideRows)
{
    C_auto_layer_table table;
    // Each line holds line type, column and layer between tabs, and "egal" stands for all rows or
    // all columns. Columns are written from 1, so the 3 means index 2; line types are written from
    // 0 and used as they are.
    const int byPen = readAutoLayerConfig("Farbe\n"
                                          "egal\t3\t40\n"
                                          "2\tegal\t41\n"
                                          "2\t3\t42\n",
                                          table);
    EXPECT_EQ(byPen, 0);
    for (int row = 0; row < C_auto_layer_table::rows; ++row)
        for (int column = 0; column < C_auto_layer_table::columns; ++column) {
            // Row 2 is 41 except for 42 at column 2; column 2 is 40 in every other row, also in
            // rows 62 to 69, which a line naming its line type cannot reach.
            const int expected = row == 2 ? (column == 2 ? 42 : 41) : (column == 2 ? 40 : 0);
            ASSERT_EQ(table.getEntry(row, column), expected) << row << " " << column;
        }
}

// A line out of range, a comment and an unknown first field change nothing; the first of
// "Stift" and "Farbe" decides the columns; Windows line ends are read as well.
TEST(AutoLayerConfig, LinesOutOfRangeChangeNothing)
{
    // The expected number is 1 after "Stift", 0 after "Farbe" and -1 when the text has neither, so
    // a caller can tell a missing choice from either one.
    const struct
    {
        const char *text;
        int byPen;
    } cases[] = {
        {"# 2\t3\t42\n", -1},
        {"62\t3\t42\n", -1},       // line type beyond 61
        {"-1\t3\t42\n", -1},
        {"x\t3\t42\n", -1},        // not a line type, not a written 0
        {"2\t0\t42\n", -1},        // column 1 to 20
        {"2\t21\t42\n", -1},
        {"2\t3\t0\n", -1},         // layer 1 to 254
        {"2\t3\t255\n", -1},
        {"2\t3\n", -1},
        {"egal\t21\t42\n", -1},
        {"2\tegal\t99999999999999\n", -1},
        {"2 3 42\n", -1},          // blanks are no field separators
        {"Stift\nFarbe\n", 1},
        {"Farbe\r\nStift\r\n", 0},
    };
    for (const auto &c : cases) {
        C_auto_layer_table table;
        EXPECT_EQ(readAutoLayerConfig(c.text, table), c.byPen) << c.text;
        for (int row = 0; row < C_auto_layer_table::rows; ++row)
            for (int column = 0; column < C_auto_layer_table::columns; ++column)
                ASSERT_EQ(table.getEntry(row, column), 0) << c.text;
    }

    C_auto_layer_table table;
    // The smallest and the largest values accepted: line type 0 with column 1, and line type 61
    // with column 20 and layer 254. The carriage return after the layer must not spoil the number.
    readAutoLayerConfig("0\t1\t7\r\n61\t20\t254\r\n", table);
    EXPECT_EQ(table.getEntry(0, 0), 7);
    EXPECT_EQ(table.getEntry(61, 19), 254);
}

TEST(AutoLayerConfig, ExchangeTextHasARowOfTwentyPerLineType)
{
    C_auto_layer_table table;
    table.setEntry(0, 0, 7);
    table.setEntry(69, 19, 254);
    const std::string text = autoLayerExchangeText(table);
    // Twenty one-digit numbers, nineteen blanks and the line end make 40 characters. The last row
    // is 42 long because 254 has two digits more.
    EXPECT_EQ(text.substr(0, 40), "7 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(text.substr(text.size() - 42), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 254\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), C_auto_layer_table::rows);
}

TEST_F(SettingsTest, AutomaticLayerAppliesOnlyWhileSwitchedOn)
{
    C_defaults &s = settings();
    // One entry serves both ways of looking up: pen 5 and colour 4 both lead to column 4. The
    // queries below therefore differ only in which of the two arguments is used.
    s.getAutoLayerTable().setEntry(2, 4, 12);     // line type 2, pen 5 or colour 4
    EXPECT_EQ(s.getAutoLayer(2, 0, 5), 0);
    s.setAutoLayerOn(1);
    EXPECT_EQ(s.getAutoLayer(2, 0, 5), 12);
    EXPECT_EQ(s.getAutoLayer(2, 4, 1), 0);
    s.setAutoLayerByPen(0);
    EXPECT_EQ(s.getAutoLayer(2, 4, 1), 12);
    EXPECT_EQ(s.getAutoLayer(2, 0, 5), 0);
}

TEST_F(SettingsTest, CandidateListKeepsElementsWithoutOwningThem)
{
    C_defaults &s = settings();
    int a = 0, b = 0;
    // The pointers lead to plain ints, not elements. That works because the list only stores and
    // compares addresses; if it called into an element or deleted one, this test would break.
    C_geometric *first = reinterpret_cast<C_geometric *>(&a);
    C_geometric *second = reinterpret_cast<C_geometric *>(&b);
    s.addCandidate(first);
    s.addCandidate(second);
    s.setCandidate(second);
    s.setCandidateIndex(1);
    EXPECT_EQ(s.getCandidateCount(), 2);
    EXPECT_EQ(s.getCandidateAt(1), second);
    EXPECT_EQ(s.getCandidate(), second);
    EXPECT_EQ(s.getCandidateIndex(), 1);
    // With two candidates the valid indices are 0 and 1. Index 2 raises an internal error instead
    // of answering null, and the macro checks its origin and number.
    EXPECT_INTERNAL_ERROR(s.getCandidateAt(2), "C_mglist[]", 37);
    s.clearCandidates();
    EXPECT_EQ(s.getCandidateCount(), 0);
}

TEST(Handler, PlainHandlerContinuesAndSubclassesAreDestroyedThroughTheBase)
{
    A_handler plain;
    EXPECT_EQ(plain.DoIt(nullptr, C_point(1, 2), 1001), 0);

    struct CountingHandler : A_handler
    {
        explicit CountingHandler(int &destroyed) : destroyed(destroyed) {}
        ~CountingHandler() override { ++destroyed; }
        short DoIt(C_asm_data *, C_point cursor, int inputCode) override
        {
            // The result is built from both arguments, 2 + 1001 = 1003, which shows that a call
            // through the base pointer reaches this override with the cursor and the input code
            // intact.
            return static_cast<short>(cursor.x + inputCode);
        }
        // A reference to a counter outside the object, so that the count can still be read after
        // the handler is gone.
        int &destroyed;
    };
    int destroyed = 0;
    A_handler *step = new CountingHandler(destroyed);
    EXPECT_EQ(step->DoIt(nullptr, C_point(2, 0), 1001), 1003);
    // Deleting through the base pointer runs the derived destructor only because the base
    // destructor is virtual; the count of 1 proves that it ran exactly once.
    delete step;
    EXPECT_EQ(destroyed, 1);
}

} // namespace
