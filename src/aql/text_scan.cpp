#include "aql/text_scan.h"

#include <cstring>

namespace {

using byte = unsigned char;

constexpr int noLetter = 999;
constexpr byte lineFeedMark = 2;   // stands for a line feed decoded out of a quoted text

bool is_blank(byte c)
{
    return c >= 1 && c <= 32;
}

// A line end, a tab and the end of the text close every text item.
bool ends_item(byte c)
{
    return c <= 22;
}

bool is_digit(byte c)
{
    return c >= '0' && c <= '9';
}

bool is_octal(byte c)
{
    return c >= '0' && c <= '7';
}

byte *skip_blanks(byte *p)
{
    while (is_blank(*p))
        ++p;
    return p;
}

// The byte an @-code stands for and how many bytes behind the @ it takes; taken 0 when the @ is
// an ordinary character. Each byte is looked at only when the one before it matched, so the
// look-ahead stops at the end of the text.
struct special_character
{
    byte value;
    int taken;
};

special_character read_at_code(const byte *p)
{
    switch (p[0]) {
    case '#': return {0x18, 1};
    case '=': return {0x19, 1};
    case 'm': return {0xB5, 1};
    case '%': return {0xB0, 1};
    case 'c': return {0xE7, 1};
    case '?': return {0xBF, 1};
    case '@': return {'@', 1};
    case '/': return p[1] == '0' ? special_character{0x1D, 2} : special_character{0, 0};
    case '+': return p[1] == '-' ? special_character{0xB1, 2} : special_character{0, 0};
    case '|': return p[1] == '_' ? special_character{0x1B, 2} : special_character{0, 0};
    case 's': return p[1] == 's' ? special_character{0xDF, 2} : special_character{0, 0};
    default: break;
    }
    if (is_digit(p[0])) {
        if (!is_digit(p[1]))
            return {static_cast<byte>(p[0] - '0'), 1};
        if (!is_digit(p[2]))
            return {static_cast<byte>((p[0] - '0') * 10 + (p[1] - '0')), 2};
        const int value = (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
        return value < 256 ? special_character{static_cast<byte>(value), 3} : special_character{0, 0};
    }
    if (p[0] != 0 && p[1] != 0) {
        const int letter = aql_accent_letter(static_cast<char>(p[0]), static_cast<char>(p[1]));
        if (letter != noLetter)
            return {static_cast<byte>(letter), 2};
    }
    return {0, 0};
}

// Line feeds and line-feed marks that escapes and @-codes made out of other bytes. The freed
// source bytes make up for them, so every later line keeps its number.
struct made_line_bytes
{
    int lineFeeds = 0;
    int marks = 0;

    byte count(byte value)
    {
        lineFeeds += value == '\n';
        marks += value == lineFeedMark;
        return value;
    }
};

// Decodes the escape whose backslash has been dropped, at in; answers the byte and moves in
// past the escape. A byte taken literally was in the source already and is not counted.
byte read_escape(byte *&in, made_line_bytes &made)
{
    const byte c = *in++;
    if (c == 'n')
        return made.count('\n');
    if (c == 't')
        return '\t';
    if (!is_octal(c))
        return c;
    int code = c - '0';
    for (int digits = 1; digits < 3 && is_octal(*in); ++digits)
        code = code * 8 + (*in++ - '0');
    return made.count(static_cast<byte>(code % 256));
}

// Decodes a quoted text from in (behind its opening quote) to out, up to the closing quote or
// the end of the item; answers whether the closing quote was found.
bool decode_quoted(byte *&in, byte *&out, made_line_bytes &made)
{
    for (;;) {
        const byte c = *in;
        if (c == '"')
            return true;
        if (ends_item(c))
            return false;
        if (c == '\\') {
            ++in;
            if (*in == 0)
                return false;
            *out++ = read_escape(in, made);
        } else if (c == '@') {
            const special_character special = read_at_code(in + 1);
            *out++ = special.taken ? made.count(special.value) : '@';
            in += 1 + special.taken;
        } else {
            *out++ = c;
            ++in;
        }
    }
}

// Overwrites the freed source bytes: a mark for every line feed made, a line feed for every
// mark made, then blanks. Every made byte took at least two source bytes, so all of them fit.
void fill_freed(byte *out, const byte *in, made_line_bytes made)
{
    for (; out < in && made.lineFeeds > 0; --made.lineFeeds)
        *out++ = lineFeedMark;
    for (; out < in && made.marks > 0; --made.marks)
        *out++ = '\n';
    while (out < in)
        *out++ = ' ';
}

} // namespace

bool aql_read_quoted(char *&cursor, char *&begin, char *&end, char terminator)
{
    auto *in = reinterpret_cast<byte *>(cursor);
    begin = end = cursor;
    if (*in == 0)
        return false;

    bool wellFormed = true;
    if (*in != '"') {
        while (!ends_item(*in) && *in != static_cast<byte>(terminator))
            ++in;
        end = reinterpret_cast<char *>(in);
    } else {
        byte *out = ++in;
        begin = reinterpret_cast<char *>(out);
        made_line_bytes made;
        wellFormed = decode_quoted(in, out, made);
        end = reinterpret_cast<char *>(out);
        fill_freed(out, in, made);
        if (wellFormed)
            ++in;
    }
    cursor = reinterpret_cast<char *>(skip_blanks(in));
    return wellFormed;
}

int aql_accent_letter(char letter, char mark)
{
    static const char letters[] = "AaEeIiOoUun";
    static const char marks[] = "`'^\"~oe";
    static const int table[7][11] = {
        {0xC0, 0xE0, 0xC8, 0xE8, 0xCC, 0xEC, 0xD2, 0xF2, 0xD9, 0xF9, 999},
        {0xC1, 0xE1, 0xC9, 0xE9, 0xCD, 0xED, 0xD3, 0xF3, 0xDA, 0xFA, 999},
        {0xC2, 0xE2, 0xCA, 0xEA, 0xCE, 0xEE, 0xD4, 0xF4, 0xDB, 0xFB, 999},
        {0xC4, 0xE4, 0xCB, 0xEB, 0xCF, 0xEF, 0xD6, 0xF6, 0xDC, 0xFC, 999},
        {0xC3, 0xE3, 999, 999, 999, 999, 0xD5, 0xF5, 999, 999, 0xF1},
        {0xC5, 0xE5, 999, 999, 999, 999, 999, 999, 999, 999, 999},
        {0xC6, 0xE6, 999, 999, 999, 999, 999, 999, 999, 999, 999},
    };
    const char *column = letter ? std::strchr(letters, letter) : nullptr;
    const char *row = mark ? std::strchr(marks, mark) : nullptr;
    if (!column || !row)
        return noLetter;
    return table[row - marks][column - letters];
}

const char *aql_skip_comments(const char *&cursor)
{
    for (;;) {
        if (cursor[0] == '/' && cursor[1] == '*') {
            // Searching from the star lets "/*/" close itself.
            const char *close = std::strstr(cursor + 1, "*/");
            cursor = close ? close + 2 : cursor + std::strlen(cursor);
        } else if (cursor[0] == '/' && cursor[1] == '/') {
            const char *lineEnd = std::strchr(cursor, '\n');
            cursor = lineEnd ? lineEnd : cursor + std::strlen(cursor);
        } else {
            return cursor;
        }
        while (is_blank(static_cast<byte>(*cursor)))
            ++cursor;
    }
}

char *aql_skip_comments(char *&cursor)
{
    const char *position = cursor;
    aql_skip_comments(position);
    cursor += position - cursor;
    return cursor;
}

int aql_source_line(const char *text, const char *position)
{
    int line = 1;
    // Decoded texts may hold zero bytes, so the count runs to the position, not to a zero.
    for (const char *p = text; p <= position; ++p) {
        if (*p == '\n')
            ++line;
        else if (*p == lineFeedMark)
            --line;
    }
    return line;
}
