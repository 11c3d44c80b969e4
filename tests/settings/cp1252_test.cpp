#include "settings/cp1252.h"

#include <gtest/gtest.h>

namespace {

// The written comments of the defaults file come from UTF-8 texts.
TEST(Cp1252, Utf8TextsBecomeTheirBytes)
{
    const struct
    {
        const char *utf8;
        const char *bytes;
    } cases[] = {
        {"Farbe f\u00fcr Fl\u00e4che, Gr\u00f6\u00dfe", "Farbe f\xfcr Fl\xe4" "che, Gr\xf6\xdf" "e"},
        {"\u20ac \u201c\u2013\u201d \u0178", "\x80 \x93\x96\x94 \x9f"},
        {"\u4e2d \U0001F600 \u0080", "? ? ?"},        // characters without a byte
        {"a\x80" "b\xe4" "c\xf0\x9f" "d\xff", "a?b?c?d?"}, // bytes that are no UTF-8
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(utf8ToCp1252(nullptr), "");
}

// Whole sequences only: a Windows-1252 letter beyond ASCII begins a sequence that breaks off.
TEST(Cp1252, Utf8IsToldByWholeSequences)
{
    const struct
    {
        const char *text;
        bool utf8;
    } cases[] = {
        {"Ma\u00dfe \u20ac \U0001F600", true},
        {"", true},
        {"Ma\xdf" "e", false},  // Windows-1252
        {"\xe4", false},        // broken off at the end
        {"a\x9f", false},       // a continuation byte alone
        {"\xf8\x80\x80\x80\x80", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isUtf8(c.text), c.utf8) << c.text;
    EXPECT_TRUE(isUtf8(nullptr));
}

} // namespace
