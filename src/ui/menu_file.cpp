#include "ui/menu_file.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char *menuTitle = "Tolvix Menu";
constexpr double minimumVersion = 4.0;
constexpr int titleSize = 100;
constexpr int kindSize = 20;
constexpr int fieldSize = 100;
constexpr int iconWordSize = 10;
constexpr int wordBits = 16;

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A read cursor over the file's bytes that reads as the stream reads of the menu file did: once a
// read failed every further read fails.
class C_menu_reader
{
public:
    C_menu_reader(const std::string &bytes, size_t &at) : bytes(bytes), at(at) {}

    bool good() const { return !failed; }

    // A field of at most size - 1 characters up to the delimiter, which is consumed; the rest of a
    // longer field is skipped up to the delimiter or the line end. Fails only at the end of the
    // file.
    bool readField(C_string &field, int size, char delimiter)
    {
        std::string_view part;
        if (failed || !::readField(bytes, at, part, size, delimiter))
            return fail();
        field.assignPart(int(part.size()), part.data());
        return true;
    }

    // An integer after blanks and line ends; fails without digits or beyond the range of int.
    bool readInt(int &value)
    {
        const char *first = skipSpaceAndSign();
        if (!digitsFollow())
            return fail();
        skipDigits();
        long long number = 0;
        const auto [end, error] = std::from_chars(first, bytes.data() + at, number);
        if (error != std::errc() || number < INT_MIN || number > INT_MAX)
            return fail();
        value = static_cast<int>(number);
        return true;
    }

    // A decimal number with an optional fraction and exponent, after blanks and line ends.
    bool readDouble(double &value)
    {
        const char *first = skipSpaceAndSign();
        const size_t mantissa = at;
        skipDigits();
        if (at < bytes.size() && bytes[at] == '.') {
            ++at;
            skipDigits();
        }
        if (at == mantissa || (at == mantissa + 1 && bytes[mantissa] == '.'))
            return fail();
        const size_t exponent = at;
        if (at < bytes.size() && (bytes[at] == 'e' || bytes[at] == 'E')) {
            ++at;
            if (at < bytes.size() && (bytes[at] == '-' || bytes[at] == '+'))
                ++at;
            if (digitsFollow())
                skipDigits();
            else
                at = exponent;
        }
        const auto [end, error] = std::from_chars(first, bytes.data() + at, value);
        return error == std::errc() || fail();
    }

    // The next character that is no blank or line end.
    bool readChar(char &c)
    {
        skipSpace();
        if (failed || at >= bytes.size())
            return fail();
        c = bytes[at++];
        return true;
    }

    // A word of at most size - 1 characters between blanks or line ends; the rest of a longer
    // word is skipped.
    bool readWord(C_string &word, int size)
    {
        skipSpace();
        if (failed || at >= bytes.size())
            return fail();
        const size_t start = at;
        while (at < bytes.size() && !isSpace(bytes[at]))
            ++at;
        word.assignPart(std::min(int(at - start), size - 1), bytes.data() + start);
        return true;
    }

    // Up to and including the next line end.
    void skipLine()
    {
        while (at < bytes.size() && bytes[at++] != '\n') {
        }
    }

private:
    bool fail()
    {
        failed = true;
        return false;
    }
    void skipSpace()
    {
        while (!failed && at < bytes.size() && isSpace(bytes[at]))
            ++at;
    }
    // Skips blanks, line ends and a sign; answers where the number begins for from_chars, which
    // takes a '-' but no '+'.
    const char *skipSpaceAndSign()
    {
        skipSpace();
        const char *first = bytes.data() + at;
        if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-'))
            first += bytes[at++] == '+' ? 1 : 0;
        return first;
    }
    bool digitsFollow() const { return !failed && at < bytes.size() && isDigit(bytes[at]); }
    void skipDigits()
    {
        while (at < bytes.size() && isDigit(bytes[at]))
            ++at;
    }

    const std::string &bytes;
    size_t &at;
    bool failed = false;
};

int wordsPerRow(int width)
{
    return (width + wordBits - 1) / wordBits;
}

bool isKindLetter(char c)
{
    return c == 'G' || c == 'R' || c == 'r' || c == 'T';
}

// "W x H + X + Y", the numbers separated by any of '=', 'x', '+' and '-'.
bool parseGeometry(const C_string &text, C_cell &cell)
{
    int numbers[4] = {};
    int count = 0;
    const char *p = text.c_str();
    while (count < 4) {
        p += std::strspn(p, "=x+-");
        if (!*p)
            break;
        numbers[count++] = strtolInt(p, 10);
        p += std::strcspn(p, "=x+-");
    }
    if (count < 4)
        return false;
    cell = {numbers[0], numbers[1], numbers[2], numbers[3]};
    const auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    return within(cell.width, 1, maxIconSide) && within(cell.height, 1, maxIconSide) &&
           within(cell.x, 0, maxCellPosition) && within(cell.y, 0, maxCellPosition);
}

// H rows of ceil(W / 16) words; reading stops early at the end of the file.
std::vector<uint16_t> readIcon(C_menu_reader &reader, const C_cell &cell)
{
    std::vector<uint16_t> icon;
    const int count = cell.height * wordsPerRow(cell.width);
    C_string word;
    for (int i = 0; i < count && reader.readWord(word, iconWordSize); ++i)
        icon.push_back(static_cast<uint16_t>(std::strtoul(word.c_str(), nullptr, 16)));
    return icon;
}

bool readEntryFields(C_menu_reader &reader, C_menu_line &line)
{
    return reader.readField(line.kind, kindSize, ' ') && reader.readInt(line.module) &&
           reader.readInt(line.command) && reader.readField(line.label, fieldSize, '\t') &&
           reader.readField(line.text, fieldSize, '\t');
}

} // namespace

bool readMenuFile(const char *path, std::string &bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maxMenuFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string raw(static_cast<size_t>(size), '\0');
    if (!in.read(raw.data(), static_cast<std::streamsize>(size)))
        return false;
    bytes.clear();
    bytes.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n'))
            bytes += raw[i];
    return true;
}

bool readMenuHeader(const std::string &bytes, size_t &at, C_menu_header &header)
{
    C_menu_reader reader(bytes, at);
    C_string title;
    if (!reader.readField(title, titleSize, '\n') || !(title == menuTitle))
        return false;
    double version = 0;
    char letter = 0;
    if (!reader.readDouble(version) || !reader.readChar(letter) || version < minimumVersion ||
        letter != 'A')
        return false;
    reader.skipLine();
    if (!reader.readInt(header.entryCount))
        return false;
    reader.skipLine();
    if (!reader.readInt(header.columns) || !reader.readInt(header.rows))
        return false;
    reader.skipLine();
    C_string any;
    return reader.readField(any, fieldSize, '\n') && header.entryCount <= maxMenuEntries &&
           header.rows >= 2;
}

int parseMenu(const std::string &bytes, bool leftLayout, bool additional,
              C_menu_contents &contents)
{
    contents = C_menu_contents();
    size_t at = 0;
    if (!readMenuHeader(bytes, at, contents.header))
        return 42;
    C_menu_reader reader(bytes, at);
    int read = 0;
    C_menu_line line;
    C_string geometry;
    while (read < contents.header.entryCount && readEntryFields(reader, line) &&
           reader.readField(geometry, fieldSize, '\t')) {
        ++read;
        const char letter = line.kind.c_str()[0];
        if (additional && letter != 'G' && letter != 'R') {
            reader.skipLine();
            continue;
        }
        if (!isKindLetter(letter) || !parseGeometry(geometry, line.cell)) {
            contents.entries.clear();
            return 43;
        }
        if (leftLayout)
            std::swap(line.cell.x, line.cell.y);
        line.icon = readIcon(reader, line.cell);
        reader.skipLine();
        contents.entries.push_back(line);
    }
    return read == 0 ? 43 : 0;
}

C_entry_kind parseKind(const char *word)
{
    C_entry_kind kind;
    if (!word || !*word)
        return kind;
    kind.letter = word[0];
    const char *p = word + 1;
    if (kind.letter == 'R' || kind.letter == 'r') {
        char *end = nullptr;
        const long group = std::strtol(p, &end, 0);
        if (group < 1 || group > 199)
            return kind;
        kind.group = static_cast<int>(group);
        p = end;
    }
    if (kind.letter != 'T') {
        if (*p != '+' && *p != '-')
            return kind;
        kind.sign = *p++;
    }
    for (int i = 0; i < 4; ++i) {
        if (!isDigit(*p))
            return kind;
        kind.colours[i] = strtolInt(p, 10);
        while (isDigit(*p))
            ++p;
        if (i < 3 && *p++ != ',')
            return kind;
    }
    kind.hasColours = true;
    return kind;
}
