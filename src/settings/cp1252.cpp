#include "settings/cp1252.h"

#include <array>
#include <string>

namespace {

// The characters of the bytes 0x80..0x9F; the five unassigned bytes keep their own value.
constexpr char16_t windowsBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every byte's character: Latin-1 outside the Windows block.
constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = byte >= 0x80 && byte < 0xA0 ? windowsBlock[byte - 0x80] : char16_t(byte);
    return table;
}

constexpr std::array<char16_t, 256> characterOfByte = makeTable();

// The byte of the character, or -1 when Windows-1252 has none.
int byteIndexOf(char32_t character)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (characterOfByte[byte] == character)
            return byte;
    }
    return -1;
}

constexpr char32_t noCharacter = 0xFFFD;

// The length of the UTF-8 sequence the byte begins, a plain ASCII byte included; 0 for a byte
// that begins none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0 || lead >= 0xF8)
        return 0;
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// The number of bytes of the whole UTF-8 sequence at c; 0 when the byte there begins none or the
// sequence is broken off.
int wholeSequenceLength(const unsigned char *c)
{
    const int length = sequenceLength(*c);
    for (int i = 1; i < length; ++i) {
        if ((c[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The character of the UTF-8 sequence at c, which moves past it. A byte that begins no sequence
// gives noCharacter, and so does a sequence broken off, whose reading stops at the byte that
// broke it.
char32_t nextCharacter(const unsigned char *&c)
{
    const unsigned char lead = *c++;
    const int length = sequenceLength(lead);
    if (length == 1)
        return lead;
    if (length == 0)
        return noCharacter;
    char32_t character = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i, ++c) {
        if ((*c & 0xC0) != 0x80)
            return noCharacter;
        character = character << 6 | (*c & 0x3F);
    }
    return character;
}

} // namespace

char16_t cp1252Character(unsigned char byte)
{
    return characterOfByte[byte];
}

bool hasCp1252Byte(char32_t character)
{
    return byteIndexOf(character) >= 0;
}

char cp1252Byte(char32_t character)
{
    const int byte = byteIndexOf(character);
    return byte < 0 ? '?' : char(byte);
}

bool isUtf8(const char *text)
{
    for (auto c = reinterpret_cast<const unsigned char *>(text ? text : ""); *c;) {
        const int length = wholeSequenceLength(c);
        if (length == 0)
            return false;
        c += length;
    }
    return true;
}

std::u32string utf8Characters(const char *text)
{
    std::u32string characters;
    for (auto c = reinterpret_cast<const unsigned char *>(text ? text : ""); *c;)
        characters.push_back(nextCharacter(c));
    return characters;
}

C_string utf8ToCp1252(const char *text)
{
    std::string bytes;
    for (const char32_t character : utf8Characters(text))
        bytes.push_back(cp1252Byte(character));
    return C_string(bytes.c_str());
}
