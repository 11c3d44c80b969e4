/*
 * Checks the reading of menu files from text built in memory: a header, then one line for each
 * entry. parseMenu gives 0 for success, 42 for a header it refuses and 43 when no entries can be
 * used, and fills the contents the caller passes. The helpers build valid pieces, so that a case
 * differs from a good file in one place. Reading from disk and splitting an entry's kind word are
 * tested apart.
 */
#include "ui/menu_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count is a long long so that a case can write one that no int holds.
std::string header(const std::string &versionLine, long long count, int rows = 41)
{
    return "Tolvix Menu\n" + versionLine + "\n" + std::to_string(count) + "\n2 " +
           std::to_string(rows) + "\nHauptmenue\n";
}

// An entry line: kind word, A, B and the label, then text, geometry and icon words.
std::string entry(const std::string &head, const std::string &text, const std::string &geometry,
                  const std::string &icon)
{
    // The word after the icon belongs to no field; a reader has to pass over it to reach the next
    // entry.
    return head + "\t" + text + "\t" + geometry + "\t" + icon + " Rest\n";
}

// An icon 16 wide and 2 high takes two 16-bit words, one for each row.
const std::string pushEntry = entry("T 20 5 Linie", "arg", "16x2+3+7", "0x0001 0x8000");
// The icon word has no 0x and is still read as hexadecimal, giving 0xffff.
const std::string toggleEntry = entry("G+ 5 0 Raster", "0", "16x1+0+0", "ffff");

int parse(const std::string &bytes, C_menu_contents &contents, bool left = false,
          bool additional = false)
{
    return parseMenu(bytes, left, additional, contents);
}

} // namespace

TEST(MenuFile, ReadsTheEntriesOfAGoodFile)
{
    C_menu_contents contents;
    ASSERT_EQ(parse(header("4.0 A", 2) + pushEntry + toggleEntry, contents), 0);
    EXPECT_EQ(contents.header.rows, 41);
    ASSERT_EQ(contents.entries.size(), 2u);
    const C_menu_line &push = contents.entries[0];
    EXPECT_EQ(push.kind, "T");
    EXPECT_EQ(push.module, 20);
    EXPECT_EQ(push.command, 5);
    EXPECT_EQ(push.label, " Linie");   // the label starts right after the digits of B
    EXPECT_EQ(push.text, "arg");
    EXPECT_EQ(push.cell.width, 16);
    EXPECT_EQ(push.cell.height, 2);
    EXPECT_EQ(push.cell.x, 3);
    EXPECT_EQ(push.cell.y, 7);
    EXPECT_EQ(push.icon, (std::vector<uint16_t>{0x0001, 0x8000}));
    EXPECT_EQ(contents.entries[1].kind, "G+");
    EXPECT_EQ(contents.entries[1].icon, (std::vector<uint16_t>{0xffff}));
}

TEST(MenuFile, HeaderTable)
{
    struct Case
    {
        std::string bytes;
        int result;
    };
    // The version must be at least 4 and be followed by an A, with or without a space: 4.5A
    // passes, while 3.9A and 4.0 B do not. The other refused cases spoil the first line, the count
    // or the rows.
    const Case cases[] = {
        {header("4.0 A", 1) + pushEntry, 0},
        {header("4 A", 1) + pushEntry, 0},
        {header("4.5A", 1) + pushEntry, 0},
        {header("3.9A", 1) + pushEntry, 42},
        {header("4.0 B", 1) + pushEntry, 42},
        {"Tolvix Menue\n4.0 A\n1\n2 41\nx\n" + pushEntry, 42},
        {"Tolvix Menu\n4.0 A\neins\n2 41\nx\n" + pushEntry, 42},
        {"Tolvix Menu\n4.0 A\n1\n2\n", 42},
        {header("4.0 A", 1, 1) + pushEntry, 42},                // one row gives no grid unit
        {header("4.0 A", maxMenuEntries + 1) + pushEntry, 42},  // more entries than a panel holds
        {header("4.0 A", 99999999999) + pushEntry, 42},         // beyond an int
        {"", 42},
    };
    for (const Case &c : cases) {
        C_menu_contents contents;
        EXPECT_EQ(parse(c.bytes, contents), c.result) << c.bytes;
    }
}

TEST(MenuFile, NoEntryReadGives43)
{
    C_menu_contents contents;
    // The count rules, not the text: with a count of 0 the entry that follows is not read.
    EXPECT_EQ(parse(header("4.0 A", 0) + pushEntry, contents), 43);
    EXPECT_EQ(parse(header("4.0 A", 3), contents), 43);
    EXPECT_TRUE(contents.entries.empty());
}

TEST(MenuFile, AnEntryThatCannotBeReadEndsTheReadingWithNoEntryKept)
{
    // Each of these stands between two good entries, and its fault lies in the kind or the
    // geometry.
    const std::string badEntries[] = {
        entry("X 20 5 Unbekannt", "", "16x1+0+0", "1"),     // no kind of entry
        entry("T 20 5 Kurz", "", "16x1+0", "1"),            // three numbers only
        entry("T 20 5 Riesig", "", "100000x1+0+0", "1"),    // wider than an icon can be
        entry("T 20 5 Hoch", "", "16x256+0+0", "1"),
        entry("T 20 5 Leer", "", "0x1+0+0", ""),
        entry("T 20 5 Weit", "", "16x1+20000+0", "1"),      // a cell far beyond the panel
    };
    for (const std::string &bad : badEntries) {
        C_menu_contents contents;
        EXPECT_EQ(parse(header("4.0 A", 3) + pushEntry + bad + toggleEntry, contents), 43) << bad;
        // The good entry read before the bad one is dropped too, so a caller never gets half a
        // menu.
        EXPECT_TRUE(contents.entries.empty()) << bad;
    }
}

TEST(MenuFile, IconWordsRunOnIntoTheNextLine)
{
    // Three rows of two words each: the entry line holds only two of the six words.
    const std::string bytes = header("4.0 A", 2) + "T 20 1 Breit\t\t20x3+0+0\t0x1 0x2\n" +
                              "0x3 0x4 0x5 0x6 Rest\n" + pushEntry;
    C_menu_contents contents;
    ASSERT_EQ(parse(bytes, contents), 0);
    // A width of 20 needs two 16-bit words a row, so three rows take six. Were the icon to end
    // with its line, "0x3 0x4" would be read as the second entry and fail.
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].icon, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(contents.entries[1].label, " Linie");
}

TEST(MenuFile, AFileThatEndsInsideTheIconKeepsTheWordsRead)
{
    C_menu_contents contents;
    // Four words are due and two are there. Unlike a bad geometry, a short icon is accepted, so
    // its word count can be smaller than the cell's size suggests.
    ASSERT_EQ(parse(header("4.0 A", 1) + "T 20 1 Rest\t\t16x4+0+0\t0x1 0x2", contents), 0);
    EXPECT_EQ(contents.entries[0].icon, (std::vector<uint16_t>{1, 2}));
}

TEST(MenuFile, LongFieldsAreCut)
{
    const std::string longLabel(150, 'L');
    C_menu_contents contents;
    ASSERT_EQ(parse(header("4.0 A", 1) + entry("T 20 1" + longLabel, "t", "16x1+0+0", "1"),
                    contents),
              0);
    // Of 150 letters 99 stay. The rest is skipped up to the tab, or it would turn up in the text
    // field checked next.
    EXPECT_EQ(contents.entries[0].label.length(), 99);
    EXPECT_EQ(contents.entries[0].text, "t");
}

TEST(MenuFile, TheLeftLayoutExchangesColumnsAndRows)
{
    C_menu_contents contents;
    ASSERT_EQ(parse(header("4.0 A", 1) + pushEntry, contents, true), 0);
    // The geometry 16x2+3+7 gives x 3 and y 7 in the normal layout; here the two change places.
    EXPECT_EQ(contents.entries[0].cell.x, 7);
    EXPECT_EQ(contents.entries[0].cell.y, 3);
}

TEST(MenuFile, AdditionalPagesKeepOnlyTogglesAndPressedRadioEntries)
{
    const std::string radioPressed = entry("R3+ 6 1 Ein", "", "16x1+0+1", "1");
    const std::string radioReleased = entry("r3+ 6 2 Aus", "", "16x1+0+2", "1");
    const std::string unknown = entry("X 1 1 Fremd", "", "16x1+0+2", "1");
    C_menu_contents contents;
    // Of the five, the push entry, the released radio entry (small r) and the unknown kind are
    // passed over. The unknown kind would end the reading with 43 on a normal page.
    ASSERT_EQ(parse(header("4.0 A", 5) + pushEntry + toggleEntry + radioPressed + radioReleased +
                        unknown,
                    contents, false, true),
              0);
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].kind, "G+");
    EXPECT_EQ(contents.entries[1].kind, "R3+");
    // Skipped entries count as read: a page of push entries alone is no failure.
    EXPECT_EQ(parse(header("4.0 A", 1) + pushEntry, contents, false, true), 0);
    // The same contents object held two entries before this call, so parsing also clears what an
    // earlier one left.
    EXPECT_TRUE(contents.entries.empty());
}

TEST(MenuFile, CrLfLinesReadAsLf)
{
    const std::string path = ::testing::TempDir() + "menu_file_crlf";
    {
        std::string text = header("4.0 A", 1) + pushEntry;
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // Binary mode, so that the line ends reach the file exactly as built on each platform.
        FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(crlf.data(), 1, crlf.size(), file);
        std::fclose(file);
    }
    std::string bytes;
    ASSERT_TRUE(readMenuFile(path.c_str(), bytes));
    C_menu_contents contents;
    // A carriage return left on the first line would spoil the comparison with the expected title
    // and give 42.
    EXPECT_EQ(parse(bytes, contents), 0);
    EXPECT_FALSE(readMenuFile((path + ".missing").c_str(), bytes));
    std::remove(path.c_str());
}

TEST(MenuFile, KindWords)
{
    struct Case
    {
        const char *word;
        char letter;
        int group;
        char sign;
        bool hasColours;
        std::array<int, 4> colours;
    };
    // A word is a letter, for radio entries a group number, a sign and four colours. The number
    // may be hexadecimal or octal: 0x1f is 31 and 010 is 8. Colours count only as a full set of
    // four after a valid start. A missing, too large or overflowing group gives 0, and the rest of
    // the word is then ignored: R200-1,1,1,1 ends with '+' and no colours.
    const Case cases[] = {
        {"T", 'T', 0, '+', false, {}},
        {"T3,1,1,3", 'T', 0, '+', true, {3, 1, 1, 3}},
        {"T3,1,1", 'T', 0, '+', false, {}},
        {"G+", 'G', 0, '+', false, {}},
        {"G-2,4,6,8", 'G', 0, '-', true, {2, 4, 6, 8}},
        {"G*2,4,6,8", 'G', 0, '+', false, {}},
        {"R12-4,1,1,4", 'R', 12, '-', true, {4, 1, 1, 4}},
        {"r0x1f+", 'r', 31, '+', false, {}},
        {"R010+", 'R', 8, '+', false, {}},
        {"R200-1,1,1,1", 'R', 0, '+', false, {}},
        {"R+", 'R', 0, '+', false, {}},
        {"R99999999999999999999-1,1,1,1", 'R', 0, '+', false, {}},
    };
    for (const Case &c : cases) {
        const C_entry_kind kind = parseKind(c.word);
        EXPECT_EQ(kind.letter, c.letter) << c.word;
        EXPECT_EQ(kind.group, c.group) << c.word;
        EXPECT_EQ(kind.sign, c.sign) << c.word;
        EXPECT_EQ(kind.hasColours, c.hasColours) << c.word;
        // Without colours the array's content is left open, so it is compared only when the word
        // has them.
        if (c.hasColours) {
            EXPECT_EQ(kind.colours, c.colours) << c.word;
        }
    }
}
