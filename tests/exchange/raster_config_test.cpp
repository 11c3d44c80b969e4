/*
 * Checks how raster configuration text turns into settings, and how a line is split into words.
 * Each table row pairs a text with a change to a default configuration. One loop reads the text
 * into a fresh configuration, applies the change to a second one and compares the two, so a line
 * that must be ignored is a row whose change does nothing.
 */
#include "exchange/raster_config.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct C_config_case
{
    const char *name;
    const char *text;
    // Decides which keys count: the same "-S 2" line sets tiffOption under "tiff" and changes
    // nothing under "jpg".
    const char *formatWord;
    T_raster_reading reading;
    std::function<void(C_raster_config &)> expected;   // applied to the defaults
};

constexpr auto drawing = T_raster_reading::drawing;
constexpr auto pasteGroup = T_raster_reading::pasteGroup;

const C_config_case configCases[] = {
    {"empty file keeps the defaults", "", "tiff", drawing, [](C_raster_config &) {}},
    {"a -d line replaces the size option", "-d 300\n", "tiff", drawing,
     [](C_raster_config &c) { c.sizeOption = "-d 300"; }},
    {"the last size line wins", "-w 200\n-t\n", "pdf", drawing,
     [](C_raster_config &c) { c.sizeOption = "-t"; }},
    {"-S 2 is the TIFF option of tiff.cfg", "-S 2\n", "tiff", drawing,
     [](C_raster_config &c) { c.tiffOption = "-S 2"; }},
    {"-S 2 is ignored for jpg", "-S 2\n", "jpg", drawing, [](C_raster_config &) {}},
    {"-S 5 is ignored", "-S 5\n", "tiff", drawing, [](C_raster_config &) {}},
    {"-S 0 is ignored", "-S 0\n", "tiff", drawing, [](C_raster_config &) {}},
    {"pen 12 maps to 7 and leaves the colours", "pen p 12 v 7\n", "tiff", drawing,
     [](C_raster_config &c) { c.penTable[11] = 7; }},
    {"pen 3 maps to 5 and colours pen 3", "pen p 3 v 5\n", "tiff", drawing,
     [](C_raster_config &c) {
         // Pens count from 1 and the table from 0, so pen 3 is entry 2. The colour string has one
         // digit per pen for eight pens: the third becomes 5, while pen 12 above has no digit to
         // change.
         c.penTable[2] = 5;
         c.colourString = "11511111";
     }},
    {"pen 33 and pen 0 are ignored", "pen p 33 v 5\npen p 0 v 5\n", "tiff", drawing,
     [](C_raster_config &) {}},
    {"a pen line without its value is ignored", "pen p 3 v\n", "tiff", drawing,
     [](C_raster_config &) {}},
    {"pen_set old", "pen_set old\n", "pdf", drawing, [](C_raster_config &c) { c.penSetOld = true; }},
    {"pen_set with another word", "pen_set new\n", "pdf", drawing, [](C_raster_config &) {}},
    {"pensize 2 and tabs and CR LF", "pensize\tp\t2\tw\t4\r\n", "eps", drawing,
     [](C_raster_config &c) { c.sizeString = "14111111"; }},
    {"pensize 9 is ignored", "pensize p 9 w 4\n", "eps", drawing, [](C_raster_config &) {}},
    {"comments and unknown keys are ignored", "# -d 300\npens p 1 v 2\n\n   \n", "tiff", drawing,
     [](C_raster_config &) {}},
    {"the paste group has no pen_set", "pen_set old\n", "tiff", pasteGroup,
     [](C_raster_config &) {}},
    {"the paste group takes pen 3's colour only", "pen p 3 v 5\npen p 12 v 7\n", "tiff",
     pasteGroup, [](C_raster_config &c) { c.colourString = "11511111"; }},
};

TEST(RasterConfig, ReadsEachKeyAsTheTableSays)
{
    for (const C_config_case &test : configCases) {
        // Made anew for each row, so that no setting read for one row reaches the next.
        C_raster_config read;
        readRasterConfig(test.text, test.formatWord, test.reading, read);
        C_raster_config expected;
        test.expected(expected);
        // The row's name is printed on failure, as all rows share this one line.
        EXPECT_EQ(read, expected) << test.name;
    }
}

TEST(RasterConfig, WordsAreSplitAtBlanksAndTabs)
{
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // of its own arguments.
    EXPECT_EQ(wordsOf(" -d\t300  x "), (std::vector<std::string>{"-d", "300", "x"}));
    EXPECT_TRUE(wordsOf(" \t ").empty());
}

} // namespace
