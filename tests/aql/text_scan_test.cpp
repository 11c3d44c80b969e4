/*
 * Drives the scanner over writable copies of small sources, because decoding a quoted text
 * overwrites it in place. A read answers whether the item was well formed, marks it by a begin and
 * an end pointer and moves the cursor past it and the blanks that follow. Since decoded text is
 * shorter than its source, the freed bytes are filled so that the line count stays right, and the
 * tests check both the filling and the count. Skipping comments and counting lines are also tested
 * by themselves.
 */
#include "aql/text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace {

// A text in a heap block of exactly its size plus the terminating zero, so that a read past
// the end is caught by the address sanitizer.
struct source_text
{
    std::vector<char> bytes;

    explicit source_text(std::string_view text) : bytes(text.begin(), text.end()) { bytes.push_back(0); }
    char *start() { return bytes.data(); }
    // Leaves out only the added final zero. Zeros that decoding wrote into the text remain part of
    // the view.
    std::string_view whole() const { return {bytes.data(), bytes.size() - 1}; }
};

struct read_result
{
    bool wellFormed;
    std::string item;
    std::string rest;   // the text from the cursor on
};

// The item is built from two pointers, so a decoded zero byte stays in it. The rest is read as a C
// string and ends at the first zero.
read_result read_item(source_text &text, char terminator = ' ')
{
    char *cursor = text.start();
    char *begin = nullptr;
    char *end = nullptr;
    const bool wellFormed = aql_read_quoted(cursor, begin, end, terminator);
    return {wellFormed, std::string(begin, end), std::string(cursor)};
}

// Adds the surrounding quotes, so a case lists only the content. The content may hold a quote
// itself when that quote belongs to a code or an escape.
std::string decoded(std::string_view quotedContent)
{
    source_text text("\"" + std::string(quotedContent) + "\"");
    const read_result result = read_item(text);
    EXPECT_TRUE(result.wellFormed) << quotedContent;
    return result.item;
}

} // namespace

TEST(AqlReadQuoted, EveryAtCodeGivesItsByte)
{
    // A number takes at most three digits and must fit a byte: "@2550" gives byte 255 and then
    // "0", while "@256" stays as written. In "@a" followed by a quote, the quote is the accent, so
    // the text goes on to the next quote. Zero bytes need the sv suffix, as a plain literal would
    // end there.
    struct
    {
        std::string_view code;
        std::string_view bytes;
    } const cases[] = {
        {"@#", "\x18"},
        {"@=", "\x19"},
        {"@m", "\xB5"},
        {"@%", "\xB0"},
        {"@c", "\xE7"},
        {"@?", "\xBF"},
        {"@@", "@"},
        {"@5x", "\x05x"},
        {"@0", "\0"sv},
        {"@/0", "\x1D"},
        {"@+-", "\xB1"},
        {"@|_", "\x1B"},
        {"@ss", "\xDF"},
        {"@65x", "Ax"},
        {"@123", "\x7B"},
        {"@2550", "\xFF"
                  "0"},
        {"@a\"", "\xE4"},
        {"@A`", "\xC0"},
        {"@E'", "\xC9"},
        {"@i^", "\xEE"},
        {"@O\"", "\xD6"},
        {"@n~", "\xF1"},
        {"@ao", "\xE5"},
        {"@Ae", "\xC6"},
        {"@U'", "\xDA"},
        // No such code: the at sign is an ordinary character.
        {"@x", "@x"},
        {"@256", "@256"},
        {"@e~", "@e~"},
        {"@no", "@no"},
        {"@/1", "@/1"},
        {"@+", "@+"},
        {"@s", "@s"},
        {"@|", "@|"},
        {"@", "@"},
        // Several codes in a row.
        {"5@%@+-0.1", "5\xB0\xB1"
                      "0.1"},
        {"a@0b", "a\0b"sv},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decoded(c.code), c.bytes) << c.code;
}

TEST(AqlReadQuoted, EscapesGiveTheirBytes)
{
    // Octal escapes take up to three digits, so \1012 is "A" and then "2". The value is cut to
    // eight bits: \777 is 511, which leaves 255. A backslash before another character, such as 8
    // or x, just drops out, and before an at sign it keeps a code from starting.
    struct
    {
        std::string_view escape;
        std::string_view bytes;
    } const cases[] = {
        {R"(\n)", "\n"},
        {R"(\t)", "\t"},
        {R"(\101)", "A"},
        {R"(\1012)", "A2"},
        {R"(\7a)", "\x07"
                   "a"},
        {R"(\0)", "\0"sv},
        {R"(\777)", "\xFF"},
        {R"(\8)", "8"},
        {R"(\")", "\""},
        {R"(\\)", "\\"},
        {R"(\@%)", "@%"},
        {R"(\x41)", "x41"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decoded(c.escape), c.bytes) << c.escape;
}

TEST(AqlReadQuoted, FreedBytesKeepTheSourceLengthAndItsLineNumbers)
{
    // In the second row the seven source bytes \n\12@% decode to three. Of the four freed bytes,
    // two become \x02 marks, one for each decoded line feed, and two become blanks. In the last
    // row the decoded \x02 would lower the count by one, so a line feed is placed among the freed
    // bytes to balance it.
    struct
    {
        std::string_view source;
        std::string_view item;
        std::string_view afterDecoding;
    } const cases[] = {
        {"\"a\\nb\" x\ny", "a\nb", "a\nb\x02\" x\ny"},
        {"\"\\n\\12@%\" x\ny", "\n\n\xB0", "\n\n\xB0\x02\x02  \" x\ny"},
        {"\"\\101\\n\" x\ny", "A\n", "A\n\x02   \" x\ny"},
        {"\"plain\" x\ny", "plain", "plain\" x\ny"},
        // A line feed and a mark made by codes are made up for alike.
        {"\"@10\\2\" x\ny", "\n\x02", "\n\x02\x02\n \" x\ny"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source));
        source_text text(c.source);
        // Taken from the untouched source at its last character. The same position is measured
        // again after decoding and must give the same line.
        const int lastLine = aql_source_line(c.source.data(), c.source.data() + c.source.size() - 1);
        const read_result result = read_item(text);
        EXPECT_TRUE(result.wellFormed);
        EXPECT_EQ(result.item, c.item);
        EXPECT_EQ(result.rest, "x\ny");
        EXPECT_EQ(text.whole().substr(1), c.afterDecoding);
        EXPECT_EQ(aql_source_line(text.start(), &text.bytes[text.bytes.size() - 2]), lastLine);
    }
}

TEST(AqlReadQuoted, UnterminatedTextEndsAtTheLineEndOrTheTextEnd)
{
    // A control byte ends the text and is itself skipped, so the rest starts behind the line feed
    // or the tab. At the end of the text a lone backslash vanishes, an unfinished code such as
    // "@/" stays, and digits already read still give their byte.
    struct
    {
        std::string_view source;
        std::string_view item;
        std::string_view rest;
    } const cases[] = {
        {"\"abc\ndef\"", "abc", "def\""},
        {"\"a@%\tb\"", "a\xB0", "b\""},
        {"\"abc", "abc", ""},
        {"\"ab\\", "ab", ""},
        {"\"ab@", "ab@", ""},
        {"\"ab@/", "ab@/", ""},
        {"\"ab@1", "ab\x01", ""},
        {"\"ab\\1", "ab\x01", ""},
        {"\"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source));
        source_text text(c.source);
        const read_result result = read_item(text);
        EXPECT_FALSE(result.wellFormed);
        EXPECT_EQ(result.item, c.item);
        EXPECT_EQ(result.rest, c.rest);
        EXPECT_EQ(text.whole().size(), c.source.size());
    }
}

TEST(AqlReadQuoted, AWordRunsToTheTerminatorOrAControlByte)
{
    // Codes are not decoded in a bare word, so "a@%b" comes back unchanged. Unlike a quoted text,
    // a word may end with the source and still be well formed, but an empty source is not. Control
    // bytes after a closing quote are skipped like blanks.
    struct
    {
        std::string_view source;
        char terminator;
        bool wellFormed;
        std::string_view item;
        std::string_view rest;
    } const cases[] = {
        {"word  rest", ' ', true, "word", "rest"},
        {"a,b", ',', true, "a", ",b"},   // the terminator is no blank
        {"a@%b\tc", ' ', true, "a@%b", "c"},
        {"tail", ' ', true, "tail", ""},
        {"\"q\"\x01\x1f next", ' ', true, "q", "next"},
        {"", ' ', false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source));
        source_text text(c.source);
        const read_result result = read_item(text, c.terminator);
        EXPECT_EQ(result.wellFormed, c.wellFormed);
        EXPECT_EQ(result.item, c.item);
        EXPECT_EQ(result.rest, c.rest);
    }
}

TEST(AqlAccentLetter, AnswersNineHundredNinetyNineWithoutSuchALetter)
{
    EXPECT_EQ(aql_accent_letter('u', '"'), 0xFC);
    // 999 lies outside the range of a byte, so it cannot be mistaken for a letter. Capital N has
    // no tilde form here although the small n has one.
    EXPECT_EQ(aql_accent_letter('N', '~'), 999);
    EXPECT_EQ(aql_accent_letter('n', '\''), 999);
    EXPECT_EQ(aql_accent_letter('a', 'x'), 999);
    EXPECT_EQ(aql_accent_letter('\0', '`'), 999);
    EXPECT_EQ(aql_accent_letter('a', '\0'), 999);
}

TEST(AqlSkipComments, LeavesTheCursorOnTheFirstCharacterAfterCommentsAndBlanks)
{
    struct
    {
        std::string_view source;
        std::string_view rest;
    } const cases[] = {
        {"/*/x", "x"},
        {"/* a */  x", "x"},
        {"// line\n  x", "x"},
        {"/* a */ // b\n/*c*/\tx", "x"},
        {"/**/x", "x"},
        {"/* never closed", ""},
        {"/* never closed *", ""},
        {"// to the end", ""},
        {"/", "/"},
        {"/x", "/x"},
        {" /* */x", " /* */x"},   // blanks in front of a comment are the caller's
        {"x/* */", "x/* */"},
    };
    for (const auto &c : cases) {
        source_text text(c.source);
        char *cursor = text.start();
        // EXPECT_EQ takes its operands by reference, so the right side is read after the call has
        // moved the cursor.
        EXPECT_EQ(aql_skip_comments(cursor), cursor);
        EXPECT_EQ(std::string_view(cursor), c.rest) << c.source;
    }
}

TEST(AqlSourceLine, CountsLineFeedsLessTheMarksOfDecodedLineFeeds)
{
    const std::string_view text = "a\n\"x\x02\"\nb\n";
    EXPECT_EQ(aql_source_line(text.data(), text.data()), 1);
    EXPECT_EQ(aql_source_line(text.data(), text.data() + 1), 2);   // the line feed itself
    EXPECT_EQ(aql_source_line(text.data(), text.data() + 4), 1);
    EXPECT_EQ(aql_source_line(text.data(), text.data() + 7), 2);
    EXPECT_EQ(aql_source_line(text.data(), text.data() + text.size()), 3);
}
