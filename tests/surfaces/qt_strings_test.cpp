/*
 * Checks the conversion between Windows-1252 byte strings and QString in both directions: single
 * bytes against their known characters, a round trip of the non-zero bytes, characters that have
 * no byte, and null or empty texts.
 */
#include "surfaces/qt_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, BytesMapToTheirCharacters)
{
    struct Case
    {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x41, u'A'},    {0x7F, 0x007F},  {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
        {0x8D, 0x008D},  {0x8F, 0x008F},  {0x90, 0x0090}, {0x93, 0x201C}, {0x96, 0x2013},
        {0x9D, 0x009D},  {0x9F, 0x0178},  {0xA0, 0x00A0}, {0xE4, u'ä'},   {0xDF, u'ß'},
        {0xFF, 0x00FF},
    };
    for (const Case &c : cases) {
        const char text[] = {char(c.byte), '\0'};
        const QString converted = fromCp1252(text);
        ASSERT_EQ(converted.size(), 1) << int(c.byte);
        EXPECT_EQ(converted[0].unicode(), c.character) << int(c.byte);
        EXPECT_EQ(toCp1252(converted), text) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    // Counting starts at 1 because a zero byte would end the C string passed to fromCp1252.
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(char(byte));
    EXPECT_EQ(toCp1252(fromCp1252(all.c_str())), all.c_str());
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks)
{
    // U+0080 and U+009F are control characters whose bytes carry other characters.
    const QString text = QString::fromUtf8("Stra\u00dfe \u4e2d\u0080\u009f \U0001F600!");
    // The emoji takes two UTF-16 units but gives one question mark. The literal is split because
    // the hex escape would otherwise take in the 'e'.
    EXPECT_EQ(toCp1252(text), "Stra\xdf" "e ??? ?!");
}

TEST(Cp1252, NullAndEmptyTexts)
{
    EXPECT_TRUE(fromCp1252(nullptr).isEmpty());
    EXPECT_TRUE(fromCp1252("").isEmpty());
    EXPECT_EQ(toCp1252(QString()), "");
}

} // namespace
