/*
 * Writes small colour files into a temporary installation and checks the tables
 * loadWindowColours() builds from them, along with the names parseColourName() understands. A load
 * begins with built-in defaults; lines of the file replace single entries or change the table
 * sizes. Besides returning the tables, a load sets the indices in namedColours(), which lie
 * outside the result and follow the latest load. The last tests read the installation's own file
 * and hold it against the defaults and the colour numbers.
 */
#include "settings/palette.h"
#include "settings/paths.h"
#include "support/temp_installation.h"
#include "ui/colours_file.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ColoursFile : public TempInstallation
{
protected:
    // Loading changes namedColours(), which outlives the fixture, so the indices are put back for
    // the tests that follow.
    void TearDown() override
    {
        resetNamedColours();
        TempInstallation::TearDown();
    }

    // Each call replaces the file of the one before. The temporary stream closes at the end of its
    // statement, so the text is on disk before it is read.
    C_window_colours load(const std::string &text)
    {
        const std::filesystem::path path = root / "colours.cfg";
        std::ofstream(path, std::ios::binary) << text;
        return loadWindowColours(path.c_str());
    }
};

QColor named(const char *name)
{
    return parseColourName(name);
}

} // namespace

TEST(ColourNames, X11NamesComeBeforeQtsKeywords)
{
    struct Case
    {
        const char *name;
        QColor colour;
    };
    // A number after gray is a percentage of 255: 38 gives 96.9, rounded to 97. gray101 and
    // grayish must not pass as gray with something left over; they give an invalid colour. Plain
    // gray is 128, as in Qt's keyword, where X11 has 190.
    const Case cases[] = {
        {"gray38", QColor(97, 97, 97)},
        {"Grey100", QColor(255, 255, 255)},
        {"gray0", QColor(0, 0, 0)},
        {"medium turquoise", QColor(72, 209, 204)},
        {"MediumTurquoise", QColor(72, 209, 204)},
        {"slate blue", QColor(106, 90, 205)},
        {"IndianRed", QColor(205, 92, 92)},
        {"navy blue", QColor(0, 0, 128)},
        {"#fe4133", QColor(0xfe, 0x41, 0x33)},
        {"gray101", QColor()},
        {"gray", QColor(128, 128, 128)},
        {"grayish", QColor()},
        {"no colour", QColor()},
        {"", QColor()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(named(c.name), c.colour) << c.name;
}

TEST_F(ColoursFile, AFileWithoutKeysGivesTheDefaults)
{
    const C_window_colours colours = load("# nothing here\n");
    EXPECT_EQ(colours.roles.background, QColor(97, 97, 97));
    EXPECT_EQ(colours.roles.foreground, named("medium turquoise"));
    EXPECT_EQ(colours.roles.subBackground, QColor(Qt::black));
    EXPECT_EQ(colours.roles.screenEcho, QColor(Qt::white));
    EXPECT_EQ(colours.fileScreenColourCount, 16);
    ASSERT_EQ(colours.screenColours.size(), 35u);
    EXPECT_EQ(colours.screenColours[0], named("#fe4133"));
    EXPECT_EQ(colours.screenColours[15], named("#7b85ea"));
    // Behind the 16 file colours come three single ones, at the indices alist1, alist2 and passiv,
    // and then 16 layer colours: 16 + 3 + 16 = 35 entries.
    EXPECT_EQ(colours.screenColours[16], named("pink"));
    EXPECT_EQ(colours.screenColours[17], named("IndianRed"));
    EXPECT_EQ(colours.screenColours[18], named("slate blue"));
    for (size_t i = 19; i < 35; ++i)
        EXPECT_EQ(colours.screenColours[i], named("aquamarine")) << i;
    EXPECT_EQ(namedColours().alist1, 16);
    EXPECT_EQ(namedColours().alist2, 17);
    EXPECT_EQ(namedColours().passiv, 18);
    ASSERT_EQ(colours.fillColours.size(), 16u);
    // Slot 0 of the fill colours follows the background role, so changing the background changes
    // it too.
    EXPECT_EQ(colours.fillColours[0], colours.roles.background);
    for (size_t i = 1; i < 16; ++i)
        EXPECT_EQ(colours.fillColours[i], QColor(Qt::yellow)) << i;
    for (int n = 0; n < C_menu_colours::count; ++n)
        EXPECT_FALSE(colours.menuColours.isDefined(n)) << n;
}

TEST_F(ColoursFile, AMissingFileGivesTheDefaultsToo)
{
    const C_window_colours colours = loadWindowColours((root / "none.cfg").c_str());
    EXPECT_EQ(colours.screenColours.size(), 35u);
    EXPECT_EQ(colours.fillColours.size(), 16u);
    EXPECT_EQ(colours.roles.background, QColor(97, 97, 97));
}

TEST_F(ColoursFile, RolesAndNumberedColoursComeFromTheirLines)
{
    const C_window_colours colours =
        load("brevane.Background:\tnavy\n"
             "brevane.ScreenColor2:\t#010203\tcomment\n"
             "brevane.ScreenColor1:\n"                   // no value: the default stays
             "brevane.ScreenColor3:\tno such colour\n"   // no colour: the default stays
             "brevane.LayerColor15:\tslate blue\n"
             "# brevane.FillColor4:\tred\n"              // behind a comment sign, still found
             "brevane.FillColor4:\tgreen\n");            // only the first line counts
    EXPECT_EQ(colours.roles.background, QColor(0, 0, 128));
    EXPECT_EQ(colours.fillColours[0], QColor(0, 0, 128));
    EXPECT_EQ(colours.screenColours[2], QColor(1, 2, 3));
    EXPECT_EQ(colours.screenColours[1], named("#8af3ff"));
    EXPECT_EQ(colours.screenColours[3], named("#ffc575"));
    // Layer colours begin after the 16 file colours and the three single ones, so number 15 is at
    // 16 + 3 + 15 = 34.
    EXPECT_EQ(colours.screenColours[34], named("slate blue"));
    EXPECT_EQ(colours.fillColours[4], QColor(Qt::red));
}

TEST_F(ColoursFile, CountsOfScreenAndFillColours)
{
    struct Case
    {
        const char *text;
        size_t screenEntries;
        size_t fillEntries;
    };
    // The screen table has 19 entries beyond the file's number, so 20 give 39, and the cap of 128
    // leaves 109. The fill table has one more than its number, for slot 0: 8 give 9. An empty
    // screen number keeps the default 16, but an empty fill number counts as 0. Negative numbers
    // keep the defaults, and a comma separates as well as a colon.
    const Case cases[] = {
        {"brevane.ScreenNcolors: 20\nbrevane.FillNcolors: 8\n", 39, 9},
        {"brevane.ScreenNcolors:\nbrevane.FillNcolors:\n", 35, 1},
        {"brevane.ScreenNcolors: 500\nbrevane.FillNcolors: 1000\n", 128, 256},
        {"brevane.ScreenNcolors: -4\nbrevane.FillNcolors: -1\n", 35, 16},
        {"brevane.ScreenNcolors: 99999999999999\n", 128, 16},
        {"brevane.ScreenNcolors,0\n", 19, 16},
    };
    for (const Case &c : cases) {
        const C_window_colours colours = load(c.text);
        EXPECT_EQ(colours.screenColours.size(), c.screenEntries) << c.text;
        EXPECT_EQ(colours.fillColours.size(), c.fillEntries) << c.text;
        EXPECT_EQ(namedColours().alist1, c.screenEntries - 19) << c.text;
    }
}

TEST_F(ColoursFile, MoreScreenColoursRepeatTheDefaults)
{
    const C_window_colours colours = load("brevane.ScreenNcolors: 20\n");
    EXPECT_EQ(colours.fileScreenColourCount, 20);
    // Indices 16 to 19 start the default colours again from 0, so 19 equals default 3. The three
    // single colours move up to begin at 20.
    EXPECT_EQ(colours.screenColours[16], named("#fe4133"));
    EXPECT_EQ(colours.screenColours[19], named("#ffc575"));
    EXPECT_EQ(colours.screenColours[20], named("pink"));
}

TEST_F(ColoursFile, MenuColours)
{
    // Unlike the fill colours, where the first line counts, a repeated menu number takes its last
    // line. An empty or unknown colour leaves the number undefined, and 25 gets no colour although
    // its line names one.
    const C_window_colours colours = load("brevane.Menucolor3: red\n"
                                          "brevane.Menucolor25: blue\n"
                                          "brevane.Menucolor4:\n"
                                          "brevane.Menucolor5: nonsense\n"
                                          "brevane.Menucolor7: red\n"
                                          "brevane.Menucolor7,gray38\n");
    EXPECT_TRUE(colours.menuColours.isDefined(3));
    EXPECT_EQ(colours.menuColours.colour(3), QColor(Qt::red));
    EXPECT_EQ(colours.menuColours.colour(7), QColor(97, 97, 97));   // a later line wins
    EXPECT_FALSE(colours.menuColours.isDefined(4));
    EXPECT_FALSE(colours.menuColours.isDefined(5));
    EXPECT_FALSE(colours.menuColours.isDefined(19));
    EXPECT_FALSE(colours.menuColours.colour(25).isValid());
}

TEST_F(ColoursFile, TheUserGetsACopyOfTheInstallationsFile)
{
    writeLib("tolvix_colors.cfg", "brevane.Background:\twheat\n");
    initUserFolder();
    const C_string path = coloursFilePath();
    EXPECT_EQ(std::string(path.c_str()), (root / "user" / "defaults" / "tolvix_colors.cfg").string());
    EXPECT_EQ(loadWindowColours(path.c_str()).roles.background, named("wheat"));
    // The user's own file is never overwritten.
    std::ofstream(path.c_str()) << "brevane.Background:\tred\n";
    // The path is asked for again before loading, so a copy made on every call would show up as
    // wheat.
    EXPECT_EQ(loadWindowColours(coloursFilePath().c_str()).roles.background, QColor(Qt::red));
}

TEST_F(ColoursFile, TheInstallationsFileSpellsOutTheDefaults)
{
    const C_window_colours installed =
        loadWindowColours(TOLVIX_TEST_SOURCE_DIR "/lib/tolvix_colors.cfg");
    const C_window_colours builtIn = load("");
    EXPECT_EQ(installed.roles.foreground, builtIn.roles.foreground);
    EXPECT_EQ(installed.roles.background, builtIn.roles.background);
    EXPECT_EQ(installed.roles.inpBorder, builtIn.roles.inpBorder);
    EXPECT_EQ(installed.roles.border, builtIn.roles.border);
    EXPECT_EQ(installed.roles.cursor, builtIn.roles.cursor);
    EXPECT_EQ(installed.screenColours, builtIn.screenColours);
    // Only the sizes are compared, because the built-in fill colours after slot 0 are plain yellow
    // while the installed ones follow the colour numbers.
    EXPECT_EQ(installed.fillColours.size(), builtIn.fillColours.size());
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(installed.menuColours.isDefined(n)) << n;
}

// The installation's fill colours are those of the colour numbers of the exchange formats, in
// their order: a colour number fills in its own colour, white (7) in the black it is on paper,
// red (1) in the same red of number 10, and a number beyond the fill colours in the nearest.
TEST_F(ColoursFile, TheInstallationsFillColoursAreThoseOfTheColourNumbers)
{
    const std::vector<QColor> fills =
        loadWindowColours(TOLVIX_TEST_SOURCE_DIR "/lib/tolvix_colors.cfg").fillColours;
    ASSERT_EQ(fills.size(), static_cast<std::size_t>(fillColourNumbers + 1));
    // Number n fills from slot n - 1. The loop starts at 2 because number 1 would land on slot 0,
    // which holds the background; its red is checked through fillColourOfNumber() below.
    for (int number = 2; number <= fillColourNumbers + 1; ++number) {
        const std::array<int, 3> rgb = number == 7 ? std::array<int, 3>{0, 0, 0}
                                                   : rgbOfColourNumber(number);
        EXPECT_EQ(fills[static_cast<std::size_t>(number - 1)], QColor(rgb[0], rgb[1], rgb[2]))
            << number;
    }
    const std::pair<int, QColor> cases[] = {
        {1, Qt::red}, {3, Qt::green}, {4, Qt::cyan}, {7, Qt::black}, {30, Qt::red},
        {92, Qt::green}};
    for (const auto &[number, colour] : cases)
        EXPECT_EQ(fills[static_cast<std::size_t>(fillColourOfNumber(number))], colour) << number;
}
