#include "dxf_text_codes.h"

#include "settings/cp1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace {

bool startsAt(std::string_view text, std::size_t i, std::string_view prefix)
{
    return text.substr(i, prefix.size()) == prefix;
}

// The character of "%%x" for the letter x, none for a switch, or false when "%%x" is no code.
bool percentCode(char letter, std::string &out)
{
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'c':
        out += '\xD8';
        return true;
    case 'd':
        out += '\xB0';
        return true;
    case 'p':
        out += '\xB1';
        return true;
    case '%':
        out += '%';
        return true;
    case 'u':
    case 'o':
        return true;
    default:
        return false;
    }
}

// The character of the four hexadecimal digits of "\U+XXXX"; none when they are missing.
std::optional<char32_t> unicodeOf(std::string_view digits)
{
    unsigned int code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
    if (digits.size() < 4 || error != std::errc() || end != digits.data() + 4)
        return std::nullopt;
    return code;
}

// The character of "\U+XXXX"; false when the four hexadecimal digits are missing.
bool unicodeCode(std::string_view digits, std::string &out)
{
    const std::optional<char32_t> code = unicodeOf(digits);
    if (code)
        out += textByte(*code);
    return code.has_value();
}

// Takes the control code at text[i] into out and moves i to its last character; false when
// text[i] begins none.
bool takeCode(std::string_view text, std::size_t &i, std::string &out)
{
    if (startsAt(text, i, "%%") && i + 2 < text.size() && percentCode(text[i + 2], out)) {
        i += 2;
        return true;
    }
    if (startsAt(text, i, "\\U+") && unicodeCode(text.substr(i + 3, 4), out)) {
        i += 6;
        return true;
    }
    return false;
}

// The end of a formatting code's argument: its ';', else the end of the text.
std::size_t argumentEnd(std::string_view text, std::size_t from)
{
    return std::min(text.find(';', from), text.size());
}

// A stacked fraction's two parts with the sign between them: '^' stacks without a line. A
// fraction that follows a digit stands apart from it, so that 3 1/2 does not read 31/2.
std::string stacked(std::string_view parts, const std::string &before)
{
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out = !before.empty() && digit(before.back()) && !parts.empty() && digit(parts[0])
                          ? " "
                          : "";
    for (const char c : parts)
        out += c == '^' ? ' ' : c == '#' ? '/' : c;
    return out;
}

// The formatting code "\x..." at text[i] (x at i + 1) applied to the lines; moves i to its last
// character. A backslash before any other character stands for itself.
void takeFormatting(std::string_view text, std::size_t &i, std::vector<std::string> &lines)
{
    const char code = text[i + 1];
    switch (code) {
    case 'P':
        lines.emplace_back();
        ++i;
        return;
    case '~':
        lines.back() += ' ';
        ++i;
        return;
    case '\\':
    case '{':
    case '}':
        lines.back() += code;
        ++i;
        return;
    case 'L':
    case 'l':
    case 'O':
    case 'o':
    case 'K':
    case 'k':
        ++i;
        return;
    case 'S': {
        const std::size_t end = argumentEnd(text, i + 2);
        lines.back() += stacked(mtextLines(text.substr(i + 2, end - i - 2)).front(), lines.back());
        i = end;
        return;
    }
    case 'f':
    case 'F':
    case 'H':
    case 'W':
    case 'C':
    case 'c':
    case 'T':
    case 'Q':
    case 'A':
    case 'p':
        i = argumentEnd(text, i + 2);
        return;
    default:
        lines.back() += '\\';
    }
}

} // namespace

char textByte(char32_t character)
{
    constexpr char32_t emptySet = 0x2205;
    constexpr char32_t diameter = 0x2300;
    if (character == emptySet || character == diameter)
        return '\xD8';
    return character < 0x20 ? '?' : cp1252Byte(character);
}

std::vector<char32_t> charactersWithoutByte(std::string_view text)
{
    std::vector<char32_t> found;
    for (std::size_t at = text.find("\\U+"); at != std::string_view::npos;
         at = text.find("\\U+", at + 1)) {
        const std::optional<char32_t> code = unicodeOf(text.substr(at + 3, 4));
        if (code && *code != '?' && textByte(*code) == '?')
            found.push_back(*code);
    }
    return found;
}

std::string dxfTextCharacters(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!takeCode(text, i, out))
            out += text[i];
    return out;
}

std::vector<std::string> mtextLines(std::string_view text)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (takeCode(text, i, lines.back()))
            continue;
        if (text[i] == '\\' && i + 1 < text.size())
            takeFormatting(text, i, lines);
        else if (text[i] != '{' && text[i] != '}')
            lines.back() += text[i];
    }
    return lines;
}
