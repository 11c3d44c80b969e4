#pragma once

#include "foundation/strings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The menu file: the text that a menu panel is read from. The program has no menus of its own;
// every panel is such a file, found along "~menu,!menu,$menu".
//
// Five header lines:
//   Tolvix Menu
//   <version> <letter>       a number of at least 4.0 and the letter 'A' (blanks between optional)
//   <entry count>
//   <columns> <rows>         the panel's grid; the rows set the grid unit
//   <any text>
// then one line per entry:
//   <kind word> <A> <B><label>TAB<argument text>TAB<W>x<H>+<X>+<Y>TAB<icon words> <rest>
// The kind word (up to a blank) names the kind of entry ('T' push, 'G' toggle, 'R' and 'r'
// radio) with its group, sign and colours; A is the system function called (0 none), B the code
// passed with it. The label starts right after the digits of B. W x H are the icon's pixels and
// the cell's size in grid units, X and Y the cell's column and row. The icon follows as H rows of
// ceil(W / 16) hexadecimal 16-bit words ("0x" allowed), bit 0 the leftmost pixel; the words are
// separated by blanks or line ends, so a short line takes its missing words from the next.
// The label, argument text and geometry are kept up to 99 characters, the kind word up to 19;
// a longer field loses the rest of it.

struct C_menu_header
{
    int entryCount = 0;
    int columns = 0;
    int rows = 0;
};

// An entry's cell, all in grid units: W x H (also the icon's size in pixels) at column X, row Y.
struct C_cell
{
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

struct C_menu_line
{
    C_string kind;
    int module = 0;
    int command = 0;
    C_string label;
    C_string text;
    C_cell cell;
    // H rows of ceil(W / 16) words; fewer when the file ended first.
    std::vector<uint16_t> icon;
};

struct C_menu_contents
{
    C_menu_header header;
    std::vector<C_menu_line> entries;
};

// Sizes beyond what a menu panel can show, which a file cannot ask for: a header with more
// entries or fewer than two rows is wrong (42); an entry whose icon is not 1..maxIconSide pixels
// wide and high, or whose cell lies beyond maxCellPosition, cannot be read (43).
inline constexpr int maxMenuEntries = 1000;
inline constexpr int maxIconSide = 255;
inline constexpr int maxCellPosition = 10000;

// Menu files are small; a larger file is not read.
inline constexpr size_t maxMenuFileBytes = 1 << 20;

// The bytes of a menu file, with CR LF line ends read as LF; false when it cannot be read or is
// larger than maxMenuFileBytes.
bool readMenuFile(const char *path, std::string &bytes);

// The five header lines; false when they are not those of a menu file.
bool readMenuHeader(const std::string &bytes, size_t &at, C_menu_header &header);

// Reads a whole menu file: 0, 42 when the header is wrong, 43 when no entry was read or an entry
// cannot be (a kind letter other than G, R, r and T, a geometry without four numbers or beyond
// the sizes above). On 43 no entry is kept. In the left layout columns and rows are exchanged
// (X and Y of every cell). The additional pages read before the main menu keep only their
// toggles and pressed radio entries; their other entries count as read.
int parseMenu(const std::string &bytes, bool leftLayout, bool additional,
              C_menu_contents &contents);

// The kind word after its letter: 'T' colours, 'G' sign colours, 'R' and 'r' group sign colours,
// e.g. "T3,1,1,3", "G+", "R12-4,1,1,4".
struct C_entry_kind
{
    char letter = 0;
    int group = 0;          // radio entries: 1..199, 0 when the word gave none in that range
    char sign = '+';        // '+': a recorded state overrides the one of the file
    bool hasColours = false;
    std::array<int, 4> colours{};  // menu colour numbers: off text, off ground, on text, on ground
};

// A group outside 1..199 or a sign other than '+' and '-' ends the parsing there: group 0, sign
// '+', no colours. Colours count only as a complete list of four numbers.
C_entry_kind parseKind(const char *word);
