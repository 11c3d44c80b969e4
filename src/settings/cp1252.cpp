#include "settings/cp1252.h"

#include <QList>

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
int byteIndexOf(uint character)
{
    for (int byte = 0; byte < 256; ++byte) {
        if (characterOfByte[byte] == character)
            return byte;
    }
    return -1;
}

char byteOfCharacter(uint character)
{
    const int byte = byteIndexOf(character);
    return byte < 0 ? '?' : char(byte);
}

} // namespace

QString fromCp1252(const char *text)
{
    QString result;
    for (const char *c = text; c && *c; ++c)
        result.append(QChar(characterOfByte[static_cast<unsigned char>(*c)]));
    return result;
}

C_string toCp1252(const QString &text)
{
    std::string bytes;
    for (uint character : text.toUcs4())
        bytes.push_back(byteOfCharacter(character));
    return C_string(bytes.c_str());
}

bool fitsCp1252(const QString &text)
{
    for (uint character : text.toUcs4())
        if (byteIndexOf(character) <= 0)
            return false;
    return true;
}
