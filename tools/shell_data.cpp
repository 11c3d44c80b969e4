/*
 * Turns a folder of text sources into the menu files, tooltip help files and cursor bitmaps of an
 * installation. writeShellData reads every .menu file through a C_source into a C_source_menu,
 * checks it, gathers its help texts in a map shared by the menus and writes its menu file. The
 * help files follow when the last menu is through, since texts from several menus can meet in one
 * file; the cursors come last. A failing step puts its reason in error and ends the run, and files
 * written before it stay. Some steps judge success by error being empty, so it must be empty at
 * the call.
 */
#include "shell_data.h"

#include "devices/bitmap.h"
#include "settings/cp1252.h"
#include "settings/messages.h"
#include "ui/tooltips.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int cursorSide = 16;
// iconWords packs pixels into uint16_t, so this has to stay the width of that type.
constexpr int wordBits = 16;

// One entry of a menu source, filled by readEntry. Texts stay in UTF-8 here; menuText and helpText
// convert them on output.
struct C_source_entry
{
    // Kept because the checks run when the source has already moved on to the end of the icon.
    int line = 0;   // of its "entry" line in the source
    std::string kind;
    // 0 marks an entry that calls no function: it needs no help text, and collectHelp passes over
    // it.
    int module = 0;
    int command = 0;
    std::string label;
    std::string text;
    // The place in the units of the menu's columns and rows; (0, 0) when the source has no "at"
    // line.
    int x = 0;
    int y = 0;
    std::string help;
    // The pixel rows from the top, 'X' for a set pixel and '.' for a clear one.
    std::vector<std::string> icon;
};

struct C_source_menu
{
    // Also the name of the output file in the installation's menu folder.
    std::string name;
    int columns = 0;
    int rows = 0;
    std::string title;
    std::vector<C_source_entry> entries;
};

// The lines of a source with their numbers, comments and empty lines left out.
class C_source
{
public:
    explicit C_source(const fs::path &path) : path(path)
    {
        std::ifstream in(path);
        std::string line;
        // Numbers count the skipped lines too, so that a problem points at the true line of the
        // source. A '#' makes a comment only in the first column.
        for (int number = 1; std::getline(in, line); ++number)
            if (!line.empty() && line[0] != '#')
                lines.push_back({number, line});
    }

    bool atEnd() const { return next >= lines.size(); }
    // The next line; its first word in keyword, the rest after one blank in rest.
    bool read(std::string &keyword, std::string &rest)
    {
        if (atEnd())
            return false;
        const std::string &line = lines[next++].second;
        const size_t blank = line.find(' ');
        keyword = line.substr(0, blank);
        // Only the first blank separates: "at 25 50" gives "at" and "25 50", and further blanks
        // stay part of the rest.
        rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        return true;
    }
    // The number of the line read last.
    int lineNumber() const { return next == 0 ? 0 : lines[next - 1].first; }
    // "<file>:<line>: what", by default for the line read last.
    std::string problem(const std::string &what, int line = 0) const
    {
        return path.string() + ":" + std::to_string(line ? line : lineNumber()) + ": " + what;
    }

private:
    fs::path path;
    std::vector<std::pair<int, std::string>> lines;
    // Index of the first unread line; the line read last is therefore the one before it.
    size_t next = 0;
};

std::string cp1252(const std::string &utf8)
{
    // The std::string copies the characters before the temporary result of the conversion is gone.
    return utf8ToCp1252(utf8.c_str()).c_str();
}

// Reads rows up to the "end" line, for menu entries and cursors alike. The word "end" cannot be
// mistaken for a row, as rows hold only '.' and 'X'.
bool readIcon(C_source &source, std::vector<std::string> &rows, std::string &error)
{
    std::string keyword, rest;
    while (source.read(keyword, rest)) {
        if (keyword == "end")
            return true;
        if (!rest.empty() || keyword.find_first_not_of(".X") != std::string::npos ||
            (!rows.empty() && keyword.size() != rows[0].size())) {
            error = source.problem("an icon row is '.' and 'X', as long as the first row");
            return false;
        }
        rows.push_back(keyword);
    }
    error = source.problem("the icon has no \"end\"");
    return false;
}

// Reads an entry whose "entry" line was just read, with the rest of that line in head. The icon
// closes the entry, so label, text, help and place have to stand before it, in any order; a
// repeated line replaces the earlier one.
bool readEntry(C_source &source, const std::string &head, C_source_entry &entry,
               std::string &error)
{
    entry.line = source.lineNumber();
    std::istringstream words(head);
    if (!(words >> entry.kind >> entry.module >> entry.command)) {
        error = source.problem("\"entry <kind word> <A> <B>\" expected");
        return false;
    }
    std::string keyword, rest;
    while (source.read(keyword, rest)) {
        if (keyword == "label")
            entry.label = rest;
        else if (keyword == "text")
            entry.text = rest;
        else if (keyword == "help")
            entry.help = rest;
        else if (keyword == "at")
            std::istringstream(rest) >> entry.x >> entry.y;
        else if (keyword == "icon")
            return readIcon(source, entry.icon, error);
        else {
            error = source.problem("unknown line \"" + keyword + "\" in an entry");
            return false;
        }
    }
    error = source.problem("the entry has no icon");
    return false;
}

bool checkEntry(C_source &source, const C_source_entry &entry, std::string &error)
{
    const char letter = entry.kind.empty() ? 0 : entry.kind[0];
    // The first rule broken wins. The icon is tested for emptiness before its first row is
    // touched, and menuText relies on this check when it takes the width from icon[0]. The cast
    // keeps isdigit defined for the bytes above 127 of a UTF-8 label.
    const char *problem = nullptr;
    if (letter != 'T' && letter != 'G' && letter != 'R' && letter != 'r')
        problem = "the kind word begins with T, G, R or r";
    else if (entry.module != 0 && entry.help.empty())
        problem = "an entry that calls a function has a help text";
    else if (entry.icon.empty() || entry.icon[0].size() > 255 || entry.icon.size() > 255)
        problem = "an icon has 1 to 255 rows of 1 to 255 pixels";
    else if (!entry.label.empty() && std::isdigit(static_cast<unsigned char>(entry.label[0])))
        problem = "a label may not begin with a digit: it would join the code";
    if (problem)
        error = source.problem(problem, entry.line);
    return !problem;
}

// Every entry's cell, 25 grid units square, lies inside the menu's columns and rows (what lies
// beyond them is cut off on the screen), and no two entries share a place.
void checkPlaces(C_source &source, const C_source_menu &menu, std::string &error)
{
    // With 100 columns an entry may start at x = 75 (75 + 25 = 100) but not at 76.
    constexpr int cell = 25;
    std::set<std::pair<int, int>> taken;
    for (const C_source_entry &entry : menu.entries) {
        if (entry.x < 0 || entry.y < 0 || entry.x + cell > menu.columns ||
            entry.y + cell > menu.rows)
            error = source.problem("the entry lies outside the menu's columns and rows",
                                   entry.line);
        else if (!taken.insert({entry.x, entry.y}).second)
            error = source.problem("two entries at one place", entry.line);
        if (!error.empty())
            return;
    }
}

bool readMenuSource(const fs::path &path, C_source_menu &menu, std::string &error)
{
    // A number that atoi cannot read becomes 0. Such a rows value fails the test below, and with 0
    // columns checkPlaces rejects the first entry.
    C_source source(path);
    std::string keyword, rest;
    while (source.read(keyword, rest)) {
        if (keyword == "menu")
            menu.name = rest;
        else if (keyword == "columns")
            menu.columns = std::atoi(rest.c_str());
        else if (keyword == "rows")
            menu.rows = std::atoi(rest.c_str());
        else if (keyword == "title")
            menu.title = rest;
        else if (keyword == "entry") {
            C_source_entry entry;
            if (!readEntry(source, rest, entry, error) || !checkEntry(source, entry, error))
                return false;
            menu.entries.push_back(entry);
        } else {
            error = source.problem("unknown line \"" + keyword + "\"");
            return false;
        }
    }
    // Places are checked only after the whole source is read, because the columns and rows lines
    // may follow the entries. checkPlaces reports through error alone, hence the return value.
    if (menu.name.empty() || menu.rows < 2 || menu.entries.empty())
        error = path.string() + ": a menu needs a name, at least two rows and an entry";
    else
        checkPlaces(source, menu, error);
    return error.empty();
}

// The rows as 16-bit words, bit 0 the leftmost pixel of each word.
std::vector<uint16_t> iconWords(const std::vector<std::string> &rows)
{
    std::vector<uint16_t> words;
    for (const std::string &row : rows) {
        // Rounded up, so each row starts a new word and the unused high bits of its last word stay
        // 0: a row of 20 pixels takes (20 + 15) / 16 = 2 words.
        const size_t perRow = (row.size() + wordBits - 1) / wordBits;
        for (size_t w = 0; w < perRow; ++w) {
            uint16_t word = 0;
            for (size_t bit = 0; bit < wordBits && w * wordBits + bit < row.size(); ++bit)
                if (row[w * wordBits + bit] == 'X')
                    word |= uint16_t(1u << bit);
            words.push_back(word);
        }
    }
    return words;
}

// Builds the menu file: two header lines, the number of entries, columns and rows, the title, then
// one line for each entry. Tabs part that line into code with label, text, size with place, and
// pixel words. A 16 x 16 icon at (25, 0) gives "16x16+25+0".
std::string menuText(const C_source_menu &menu)
{
    std::string text = "Tolvix Menu\n4.0 A\n" + std::to_string(menu.entries.size()) + "\n" +
                       std::to_string(menu.columns) + " " + std::to_string(menu.rows) + "\n" +
                       cp1252(menu.title) + "\n";
    for (const C_source_entry &entry : menu.entries) {
        const int width = static_cast<int>(entry.icon[0].size());
        const int height = static_cast<int>(entry.icon.size());
        text += entry.kind + " " + std::to_string(entry.module) + " " +
                std::to_string(entry.command) + " " + cp1252(entry.label) + "\t" +
                cp1252(entry.text) + "\t" + std::to_string(width) + "x" + std::to_string(height) +
                "+" + std::to_string(entry.x) + "+" + std::to_string(entry.y) + "\t";
        for (uint16_t word : iconWords(entry.icon)) {
            // Exactly "0x", four digits, the blank and the closing null; a longer format needs a
            // larger buffer.
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%04x ", word);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

// The help texts of every entry by help file and entry number; one text per entry number.
using C_help_texts = std::map<int, std::map<int, std::string>>;

// Adds a menu's help texts to those of the menus before it. Entries may share a help entry as long
// as their texts are the same, even across menus.
bool collectHelp(const C_source_menu &menu, C_help_texts &help, std::string &error)
{
    for (const C_source_entry &entry : menu.entries) {
        if (entry.module == 0)
            continue;
        const C_help_key key = helpKey(entry.module, entry.command);
        if (key.file < 0)
            continue;
        const std::string where = "menu " + menu.name + ", entry " + std::to_string(entry.module) +
                                  " " + std::to_string(entry.command) + ": ";
        // Tested before the lookup below, which would otherwise create the entry. A capacity of 10
        // allows the numbers 0 to 9.
        if (key.entry < 0 || key.entry >= helpFileCapacity(key.file)) {
            error = where + "the help file " + helpFileName(key.file) + " has no entry " +
                    std::to_string(key.entry);
            return false;
        }
        std::string &text = help[key.file][key.entry];
        // An empty text means not yet given, since checkEntry demands a help text from entries
        // that call a function.
        if (!text.empty() && text != entry.help) {
            error = where + "another entry gave help entry " + std::to_string(key.entry) +
                    " another text";
            return false;
        }
        text = entry.help;
    }
    return true;
}

// Builds one help file, its lines in ascending order of number as the map keeps them. Without
// texts only the first heading line is left.
std::string helpText(int file, const std::map<int, std::string> &texts)
{
    const std::string name = helpFileName(file);
    std::string text = name == "help_others"
                           ? "# Tolvix - Hilfetexte (Tooltips) der Module ohne eigene Datei, "
                             "einer je Modulnummer\n"
                           : "# Tolvix - Hilfetexte (Tooltips) der Funktion " + name.substr(5) +
                                 ": <Nummer><TAB><Text>, Windows-1252\n";
    if (!texts.empty())
        text += "# Erzeugt von tools/make_shell_data aus den Menuequellen in tools/shell_data/.\n";
    for (const auto &[number, help] : texts)
        text += std::to_string(number) + "\t" + cp1252(help) + "\n";
    return text;
}

bool writeFile(const fs::path &path, const std::string &text, std::string &error)
{
    fs::create_directories(path.parent_path());
    // Binary mode keeps the line ends as "\n" on every platform, so the output is the same
    // everywhere.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test, so that an error while flushing the last buffered bytes is noticed
    // as well.
    out.close();
    if (!out)
        error = "cannot write " + path.string();
    return error.empty();
}

bool writeCursors(const fs::path &source, const fs::path &lib, std::string &error)
{
    C_source cursors(source);
    std::string keyword, name;
    while (cursors.read(keyword, name)) {
        if (keyword != "cursor") {
            error = cursors.problem("\"cursor <name>\" expected");
            return false;
        }
        std::vector<std::string> rows;
        if (!readIcon(cursors, rows, error))
            return false;
        // The row count is tested first, so rows[0] exists when it is read; readIcon has made the
        // other rows as long as it.
        if (rows.size() != cursorSide || rows[0].size() != cursorSide) {
            error = cursors.problem("a cursor has 16 rows of 16 pixels");
            return false;
        }
        // At 16 pixels a row fills one word, so a cursor is 16 words.
        const std::vector<uint16_t> words = iconWords(rows);
        const C_string path = (lib / (name + ".cmb")).c_str();
        C_bitmap bitmap(cursorSide, cursorSide, 0, 0, words.data(), path.c_str());
        if (!bitmap.write()) {
            error = "cannot write " + std::string(path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

bool writeShellData(const std::string &sources, const std::string &installation,
                    std::string &error)
{
    std::vector<fs::path> menuSources;
    for (const fs::directory_entry &file : fs::directory_iterator(sources))
        if (file.path().extension() == ".menu")
            menuSources.push_back(file.path());
    // A directory is listed in no fixed order; sorting makes the run, and the problem it reports
    // first, repeatable.
    std::sort(menuSources.begin(), menuSources.end());

    C_help_texts help;
    for (const fs::path &path : menuSources) {
        C_source_menu menu;
        // The order matters: a menu file is written only when its source has passed the checks and
        // its help texts agree with those gathered so far.
        if (!readMenuSource(path, menu, error) || !collectHelp(menu, help, error) ||
            !writeFile(fs::path(installation) / "menu" / menu.name, menuText(menu), error))
            return false;
    }
    // Goes over the file numbers and not over the map, so a help file without texts is written
    // too; help[file] then creates an empty set of texts.
    for (int file = 0; file < helpFileCount; ++file)
        if (!writeFile(fs::path(installation) / "lib" / helpFileName(file),
                       helpText(file, help[file]), error))
            return false;
    return writeCursors(fs::path(sources) / "cursors.txt", fs::path(installation) / "lib", error);
}
