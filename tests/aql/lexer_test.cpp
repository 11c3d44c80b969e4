/*
 * Runs the lexer over small writable texts and checks what was read, and also where the cursor
 * stands afterwards. program_text owns the bytes and the cursor that the lexer functions move;
 * reporting holds an error state and collects the numbers shown. Most tests walk a table of texts,
 * building both afresh for each row so that neither an altered text nor an old error carries over.
 * The cursor matters as much as the value, since the next function goes on from there.
 */
#include "aql/lexer.h"
#include "aql/text_scan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A writable program text with its terminator and a cursor at its start.
struct program_text
{
    std::string bytes;
    // Declared after bytes because members are initialised in this order and the cursor takes its
    // address. Copying the struct would leave the cursor in the old buffer.
    char *cursor;

    explicit program_text(std::string text) : bytes(std::move(text)), cursor(bytes.data()) {}
    // Reads up to the first zero byte, so it gives the unread part of a text without zeros inside.
    std::string rest() const { return cursor; }
};

// A report state over one text that records the numbers of the errors shown.
struct reporting
{
    aql_report_state state;
    std::vector<int> numbers;

    explicit reporting(const std::string &source)
    {
        state.source = source;
        // The hook captures this, so the object must stay where it is while its state is in use.
        state.message = [this](const char *, std::string_view, int code) {
            // Taking off the code of message 0 leaves the bare number, such as 121.
            numbers.push_back(code - aql_message_code(0));
            return false;
        };
    }
};

TEST(AqlLexer, BlanksAreControlBytesAndHighBytesButNeverTheEnd)
{
    EXPECT_TRUE(aql_is_blank('\t'));
    EXPECT_TRUE(aql_is_blank(' '));
    // Where char is signed, bytes from 0x80 up are negative, so a test for blanks must not confuse
    // them with the terminating zero or miss them.
    EXPECT_TRUE(aql_is_blank(static_cast<char>(0x80)));
    EXPECT_TRUE(aql_is_blank(static_cast<char>(0xFF)));
    EXPECT_FALSE(aql_is_blank('\0'));
    EXPECT_FALSE(aql_is_blank('!'));

    // Mixes blanks, a high byte, both kinds of comment and a control byte. "\x01x" is the byte 1
    // followed by the letter x, since x is no hexadecimal digit.
    program_text text(" \t\xA7 /* c */ // line\n  \x01x");
    aql_skip_blanks(text.cursor);
    EXPECT_EQ(text.rest(), "x");
}

TEST(AqlLexer, NamesStartWithALetterOrDollarAndKeep31Characters)
{
    struct Case
    {
        const char *text;
        bool found;
        const char *name;
        const char *rest;
    };
    // A dollar counts only as the first character, so "$a$b" is two names. Blanks behind a name
    // are skipped too. When no name follows, the buffer is empty and the cursor stands behind the
    // leading blanks, as "  _a" shows.
    const Case cases[] = {
        {"  abc_1 = 2", true, "abc_1", "= 2"},
        {"$x", true, "$x", ""},
        {"$a$b", true, "$a", "$b"},
        {"a.b", true, "a", ".b"},
        {"  _a", false, "", "_a"},
        {"1a", false, "", "1a"},
        {"\xE4x", true, "x", ""}, // a high byte is a blank in front of the name
        {"", false, "", ""},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        aql_name_buffer name;
        EXPECT_EQ(aql_lex_name(text.cursor, name), c.found) << c.text;
        EXPECT_STREQ(name.data(), c.name) << c.text;
        EXPECT_EQ(text.rest(), c.rest) << c.text;
    }
}

TEST(AqlLexer, ALongNameIsReadWholeAndEqualsEveryNameWithTheSameFirst31Characters)
{
    const std::string first31(31, 'n');
    // Forty name characters: all are consumed, but only 31 are stored. If the cursor stopped after
    // 31, the digits would be read as the next token.
    program_text a(first31 + "123456789 =");
    program_text b(first31 + "x");
    aql_name_buffer nameA;
    aql_name_buffer nameB;
    ASSERT_TRUE(aql_lex_name(a.cursor, nameA));
    ASSERT_TRUE(aql_lex_name(b.cursor, nameB));
    EXPECT_EQ(std::string(nameA.data()), first31);
    EXPECT_EQ(nameA, nameB);
    EXPECT_EQ(a.rest(), "=");
}

TEST(AqlLexer, KeywordsKeepTheWordBoundary)
{
    struct Case
    {
        const char *text;
        const char *word;
        bool found;
        const char *rest; // where the cursor stands afterwards
    };
    // A word must not be followed by a letter, digit or underscore, so "in" is not found in "inb",
    // "in2" or "in_x". Signs such as "(" and "**" have no such rule and match directly before a
    // name or number. Case must agree exactly. Without a match the cursor stays, so another
    // keyword can be tried at the same place.
    const Case cases[] = {
        {" in b", "in", true, "b"},
        {"inb", "in", false, "inb"},
        {"inner", "in", false, "inner"},
        {"in_x", "in", false, "in_x"},
        {"in2", "in", false, "in2"},
        {"in(x)", "in", true, "(x)"},
        {"endif", "end", false, "endif"},
        {"end\nx", "end", true, "x"},
        {"done", "do", false, "done"},
        {"(name", "(", true, "name"},
        {"**2", "**", true, "2"},
        {"*2", "**", false, "*2"},
        {">= 1", ">=", true, "1"},
        {"AND x", "AND", true, "x"},
        {"And x", "AND", false, "And x"},
        {"FUNCTION f", "FUNCTION", true, "f"},
        {"function f", "FUNCTION", false, "function f"},
        {"e", "end", false, "e"},
        {"// c\n/* d */ end", "end", true, ""},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        EXPECT_EQ(aql_lex_keyword(text.cursor, c.word), c.found) << c.text << " / " << c.word;
        EXPECT_EQ(text.rest(), c.rest) << c.text << " / " << c.word;
    }
}

TEST(AqlLexer, NumbersAtTheIntegerRealBorderAndInHexadecimal)
{
    struct Case
    {
        const char *text;
        aql_number_kind kind;
        // A double holds each 32-bit integer exactly, so one field serves both kinds of number.
        double value;
    };
    using K = aql_number_kind;
    // Decimal numbers are integers up to 2147483646 on either side of zero, and reals from
    // 2147483647 on. Hexadecimal ones go by their 32 bits instead: 0xFFFFFFFF is -1, and
    // 0x100000000, which needs 33 bits, becomes a real. Negating 0x80000000 gives the same value
    // again, as its positive counterpart does not fit. An exponent without digits makes the whole
    // text no number.
    const Case cases[] = {
        {"42", K::integer, 42},
        {"- 7", K::integer, -7},
        {"+7", K::integer, 7},
        {"2147483646", K::integer, 2147483646.0},
        {"-2147483646", K::integer, -2147483646.0},
        {"2147483647", K::real, 2147483647.0},
        {"-2147483647", K::real, -2147483647.0},
        {"99999999999", K::real, 99999999999.0},
        {"0x10", K::integer, 16},
        {"-0x10", K::integer, -16},
        {"0xFFFFFFFF", K::integer, -1},
        {"0x7fffffff", K::integer, 2147483647.0},
        {"0x80000000", K::integer, -2147483648.0},
        {"-0x80000000", K::integer, -2147483648.0},
        {"0x1E", K::integer, 30}, // e is a digit in hexadecimal
        {"0x100000000", K::real, 4294967296.0},
        {"5.", K::real, 5},
        {".5", K::real, 0.5},
        {"-1.25", K::real, -1.25},
        {"1e5", K::real, 100000},
        {"2.5E-1", K::real, 0.25},
        {"3e+2", K::real, 300},
        {"1e", K::none, 0},
        {"2ex", K::none, 0},
        {"1e-", K::none, 0},
        {"x", K::none, 0},
        {"1e400", K::out_of_range, 0},
        {"-1e400", K::out_of_range, 0},
        {"1e99999999999999999999", K::out_of_range, 0},
        {"0x1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000",
         K::out_of_range, 0},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        std::int32_t integer = 12345;
        double real = 0;
        const aql_number_kind kind = aql_lex_number(text.cursor, integer, real, false);
        EXPECT_EQ(kind, c.kind) << c.text;
        // The value is checked only for the kind that delivers it; for the others the table holds
        // a mere 0.
        if (kind == K::integer) {
            EXPECT_EQ(integer, static_cast<std::int32_t>(c.value)) << c.text;
        }
        if (kind == K::real) {
            EXPECT_DOUBLE_EQ(real, c.value) << c.text;
        }
    }
}

TEST(AqlLexer, CursorAfterANumberOrANonNumber)
{
    struct Case
    {
        const char *text;
        bool comma_decimal;
        aql_number_kind kind;
        const char *rest;
    };
    using K = aql_number_kind;
    // A broken exponent is still consumed: after "1e x" the cursor stands behind the e, so the
    // caller cannot read the text again as something else. A comma is a decimal sign only in its
    // mode and with a digit directly behind it, so "1, 5" remains a list. Blanks after a good
    // number are skipped, but out of range leaves the newline, which error handling needs to find
    // the next line.
    const Case cases[] = {
        {"12 + x", false, K::integer, "+ x"},
        {"1e x", false, K::none, " x"},       // behind the e
        {"2e-x", false, K::none, "x"},        // behind the e and its sign
        {"5.x", false, K::real, "x"},
        {"1,5", false, K::integer, ",5"},
        {"1,5", true, K::real, ""},
        {"1, 5", true, K::integer, ", 5"},
        {"0x1.5", false, K::integer, ".5"}, // no fraction in hexadecimal
        {"1e400\nx", false, K::out_of_range, "\nx"},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        std::int32_t integer = 0;
        double real = 0;
        EXPECT_EQ(aql_lex_number(text.cursor, integer, real, c.comma_decimal), c.kind) << c.text;
        EXPECT_EQ(text.rest(), c.rest) << c.text;
        // The only row that gets here is "1,5".
        if (c.comma_decimal && c.kind == K::real) {
            EXPECT_DOUBLE_EQ(real, 1.5);
        }
    }
}

TEST(AqlLexer, BracketedAndDelimitedTexts)
{
    program_text text(" ( a [b] ) rest");
    char buffer[16];
    ASSERT_TRUE(aql_lex_bracketed(text.cursor, '(', buffer, sizeof buffer));
    // Blanks are skipped before the bracket and directly behind it, but kept before the closing
    // one. Brackets of another kind are plain text.
    EXPECT_STREQ(buffer, "a [b] ");
    EXPECT_EQ(text.rest(), " rest");

    // A sign that is no bracket closes itself.
    program_text same("|x y| z");
    ASSERT_TRUE(aql_lex_bracketed(same.cursor, '|', buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "x y");

    // Too long for the buffer, or unclosed: nothing read.
    program_text tooLong("{0123456789abcdef}");
    // The sixteen characters and their terminator need 17 bytes, one more than the buffer has.
    EXPECT_FALSE(aql_lex_bracketed(tooLong.cursor, '{', buffer, sizeof buffer));
    EXPECT_EQ(tooLong.rest(), "{0123456789abcdef}");
    program_text unclosed("[abc");
    EXPECT_FALSE(aql_lex_bracketed(unclosed.cursor, '[', buffer, sizeof buffer));
    EXPECT_EQ(unclosed.rest(), "[abc");

    program_text quoted("  'it''s");
    aql_string out;
    ASSERT_TRUE(aql_lex_delimited(quoted.cursor, '\'', out));
    // A doubled quote is no escape here: the first of the two closes the text and the second is
    // left for the next read.
    EXPECT_EQ(out.view(), "it");
    EXPECT_EQ(quoted.rest(), "'s");
    // The remaining quote opens a text that nothing closes, so the cursor goes back to it.
    EXPECT_FALSE(aql_lex_delimited(quoted.cursor, '\'', out));
    EXPECT_EQ(quoted.rest(), "'s");
    // A zero delimiter is refused, since it would equal the terminator of the text.
    EXPECT_FALSE(aql_lex_delimited(quoted.cursor, '\0', out));
}

TEST(AqlLexer, OutputTextWithItsDelimiter)
{
    struct Case
    {
        const char *text;
        char delimiter;
        bool closed;
        const char *output;
        const char *rest;
    };
    // A doubled delimiter stands for one, so "````" opens, gives one backtick and closes, while
    // "``" is closed and empty. With "#" as delimiter the backtick is ordinary. A carriage return
    // becomes a blank and the newline stays. An unclosed text returns false but still delivers
    // everything up to the end. Comment signs and high bytes inside are plain output.
    const Case cases[] = {
        {"`hello`  x", '`', true, "hello", "x"},
        {"`a``b`", '`', true, "a`b", ""},
        {"````", '`', true, "`", ""},
        {"``x", '`', true, "", "x"},
        {"`line 1\r\nline 2`", '`', true, "line 1 \nline 2", ""},
        {"#x# `y`", '#', true, "x", "`y`"},
        {"#a`b#", '#', true, "a`b", ""},
        {"`runs to the end", '`', false, "runs to the end", ""},
        {"`ends``", '`', false, "ends`", ""},
        {"`\xE4 /* no comment */`", '`', true, "\xE4 /* no comment */", ""},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        const std::size_t length = text.bytes.size();
        char *begin = nullptr;
        char *end = nullptr;
        EXPECT_EQ(aql_lex_output_text(text.cursor, c.delimiter, begin, end), c.closed) << c.text;
        EXPECT_EQ(std::string(begin, end), c.output) << c.text;
        EXPECT_EQ(text.rest(), c.rest) << c.text;
        EXPECT_EQ(text.bytes.size(), length);
    }
}

TEST(AqlLexer, OutputTextKeepsTheLinesOfTheProgramText)
{
    program_text text("`a``\nb`\nx");
    char *begin = nullptr;
    char *end = nullptr;
    ASSERT_TRUE(aql_lex_output_text(text.cursor, '`', begin, end));
    EXPECT_EQ(std::string(begin, end), "a`\nb");
    EXPECT_EQ(text.rest(), "x");
    EXPECT_EQ(aql_source_line(text.bytes.data(), text.cursor), 3);
}

TEST(AqlLexer, StringConstantsDecodeEscapesAndAtCodes)
{
    struct Case
    {
        const char *text;
        const char *decoded;
        const char *rest;
    };
    // "\101" is octal for 65, the letter A. The quote in the code @a" belongs to that code and
    // does not end the string. Unknown codes such as @x and @256 stay as written.
    const Case cases[] = {
        {"\"plain\" + x", "plain", "+ x"},
        {" \"a\\nb\\t\\\"\\101\"", "a\nb\t\"A", ""},
        {"\"@%@a\"@/0@+-@@\"", "\xB0\xE4\x1D\xB1@", ""},
        {"\"@x@256\"", "@x@256", ""},
        {"\"\xE4\"", "\xE4", ""}, // a high byte inside a string is kept
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        reporting r(text.bytes);
        char *begin = nullptr;
        char *end = nullptr;
        ASSERT_TRUE(aql_lex_string_constant(r.state, text.cursor, begin, end)) << c.text;
        EXPECT_EQ(std::string(begin, end), c.decoded) << c.text;
        EXPECT_EQ(text.rest(), c.rest) << c.text;
        EXPECT_TRUE(r.numbers.empty());
    }

    program_text nameFirst("abc");
    reporting r(nameFirst.bytes);
    char *begin = nullptr;
    char *end = nullptr;
    // A text that does not start with a quote is no error: the cursor stays and nothing is
    // reported, so the caller can try another kind of token.
    EXPECT_FALSE(aql_lex_string_constant(r.state, nameFirst.cursor, begin, end));
    EXPECT_EQ(nameFirst.rest(), "abc");
    EXPECT_TRUE(r.numbers.empty());
}

TEST(AqlLexer, LexicalErrorsAreReportedAndParsingResumesOnTheNextLine)
{
    struct Case
    {
        const char *text;
        int number;
        const char *rest;
    };
    // A string must close on its own line and may not hold a raw tab, though the escape for one is
    // fine. In each row the rest of the line is given up and the cursor goes to the first
    // non-blank behind the newline, or to the end if there is no further line.
    const Case cases[] = {
        {"\"no close\n  next", 121, "next"},
        {"\"a\tb\" x\nnext", 121, "next"},
        {"\"at the end", 121, ""},
        {"/ x\n  next", 118, "next"},
        {"1e400 + 1\nnext", 119, "next"},
        {"0x10000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000\nnext",
         119, "next"},
    };
    for (const Case &c : cases) {
        program_text text(c.text);
        reporting r(text.bytes);
        char *begin = nullptr;
        char *end = nullptr;
        std::int32_t integer = 0;
        double real = 0;
        // The expected number chooses the function to run: 121 for strings, 118 for a lone slash
        // at a statement start, 119 for numbers out of range.
        if (c.number == 121) {
            EXPECT_FALSE(aql_lex_string_constant(r.state, text.cursor, begin, end)) << c.text;
        } else if (c.number == 118) {
            EXPECT_FALSE(aql_lex_statement_comments(r.state, text.cursor)) << c.text;
        } else {
            EXPECT_EQ(aql_lex_number_constant(r.state, text.cursor, integer, real, false),
                      aql_number_kind::out_of_range);
        }
        EXPECT_EQ(r.numbers, std::vector<int>{c.number}) << c.text;
        // Lexical errors set -2, which sets them apart from the -1 of a syntax error.
        EXPECT_EQ(r.state.return_code, -2) << c.text;
        EXPECT_EQ(text.rest(), c.rest) << c.text;
    }
}

TEST(AqlLexer, CommentsAtAStatementStartAreSkippedWithoutAReport)
{
    program_text text("/*/ // one\n  /* two */ y");
    reporting r(text.bytes);
    // One call skips the whole run of comments and blanks up to y.
    EXPECT_TRUE(aql_lex_statement_comments(r.state, text.cursor));
    EXPECT_EQ(text.rest(), "y");
    EXPECT_TRUE(r.numbers.empty());
    EXPECT_EQ(r.state.return_code, 0);

    // A comment that is not closed runs to the end of the text and still counts as skipped, unlike
    // an unclosed string.
    program_text unclosed("/* runs on");
    EXPECT_TRUE(aql_lex_statement_comments(r.state, unclosed.cursor));
    EXPECT_EQ(unclosed.rest(), "");
}

} // namespace
