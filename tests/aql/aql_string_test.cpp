/*
 * Exercises a string type whose handles can share one representation. The tests cover how a change
 * separates sharers, how the buffer grows and shrinks, how zero bytes count as text, and how
 * searching, splitting and joining answer at their edges. Contents are compared through view(),
 * which follows the length and so sees embedded zero bytes; text() and capacity() come in where
 * the terminator or the buffer itself matters. Splitting keeps state between calls, and the last
 * test relies on its handles going out of scope before memory is counted again.
 */
#include "aql/aql_string.h"
#include "aql/pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace {

// One way of changing a string that holds "abc", with the content expected afterwards. The
// expectation is a view with its own length, so a result such as "abcd\0e" is compared in full.
struct change_case
{
    const char *name;
    std::function<void(aql_string &)> change;
    std::string_view changed;
};

} // namespace

TEST(AqlString, EveryChangeThroughASharedHandleLeavesTheOtherHandleAsItWas)
{
    const change_case cases[] = {
        {"truncate", [](aql_string &s) { s.truncate(2); }, "ab"},
        {"append text", [](aql_string &s) { s.append("de"); }, "abcde"},
        {"append bytes", [](aql_string &s) { s.append("d\0e"sv); }, "abcd\0e"sv},
        {"append character", [](aql_string &s) { s.append('d'); }, "abcd"},
        {"append bounded", [](aql_string &s) { s.append("defg", 2); }, "abcde"},
        {"pad", [](aql_string &s) { s.pad(5, '-'); }, "abc--"},
        {"assign text", [](aql_string &s) { s = "xy"; }, "xy"},
        {"assign contents", [](aql_string &s) { s.assign_contents("xyz"); }, "xyz"},
        {"assign bounded", [](aql_string &s) { s.assign_contents("x", 1, false); }, "xbc"},
        {"clear for write", [](aql_string &s) { s.clear_for_write(0); }, ""},
        {"make exclusive and write", [](aql_string &s) { s.make_exclusive(0)[0] = 'X'; }, "Xbc"},
        {"set length", [](aql_string &s) { s.set_length(1); }, "a"},
    };
    for (const change_case &c : cases) {
        SCOPED_TRACE(c.name);
        const aql_string original("abc");
        aql_string copy;
        // Assigned rather than copy-constructed, so that the sharing set up by operator= is what
        // gets tested.
        copy = original;
        // Without sharing at this point the checks below would pass even if a change wrote
        // straight into a common buffer.
        ASSERT_TRUE(copy.shares(original));

        c.change(copy);

        EXPECT_EQ(copy.view(), c.changed);
        EXPECT_EQ(original.view(), "abc");
        EXPECT_FALSE(copy.shares(original));
        // A change must also leave a terminator behind the new length, or text() could not be read
        // as a C string.
        EXPECT_EQ(copy.text()[copy.length()], 0);
    }
}

TEST(AqlString, AssigningAStringToItselfKeepsItsRepresentation)
{
    aql_string s("abc");
    const aql_string &same = s;
    s = same;
    EXPECT_EQ(s.view(), "abc");
    // The source is the very buffer that has to grow: "abc" fills its four bytes, so the old bytes
    // must stay readable until they are copied.
    s.append(s);
    EXPECT_EQ(s.view(), "abcabc");
    // Points into the string's own buffer: offset 4 of "abcabc" is "bc", which gives "abcabcbc".
    s.append(s.text() + 4);
    EXPECT_EQ(s.view(), "abcabcbc");
}

TEST(AqlString, TheAbsentTextReadsAsTheEmptyText)
{
    const aql_string absent;
    EXPECT_STREQ(absent.text(), "");
    EXPECT_EQ(absent.length(), 0);
    EXPECT_EQ(absent.capacity(), 0);

    // A null text still gets the buffer asked for, so capacity is 8 while the length is 0.
    const aql_string fromNull(static_cast<const char *>(nullptr), 8);
    EXPECT_STREQ(fromNull.text(), "");
    EXPECT_EQ(fromNull.capacity(), 8);

    aql_string grown;
    grown.append('x');
    EXPECT_EQ(grown.view(), "x");
}

TEST(AqlString, ZeroBytesStayInsideTheLength)
{
    aql_string s("a\0b"sv);
    EXPECT_EQ(s.length(), 3);
    s.append("\0c"sv);
    EXPECT_EQ(s.view(), "a\0b\0c"sv);
    EXPECT_EQ(aql_string_concat(s, s).view(), "a\0b\0ca\0b\0c"sv);
    EXPECT_EQ(aql_string_copy(s, 40).view(), s.view());
    EXPECT_EQ(s.find('\0'), 1);
    // The answer is 3, the last zero byte within the length, and not 5, where the terminator
    // stands.
    EXPECT_EQ(s.find_last('\0'), 3);
}

TEST(AqlString, AssignContentsCopiesIntoItsOwnBufferOnlyWhenTheBytesDiffer)
{
    // Twenty bytes leave room for the texts assigned below, so an unchanged text() pointer proves
    // that the buffer was reused.
    aql_string target("same", 20);
    const char *buffer = target.text();
    const aql_string equal("same");
    target.assign_contents(equal);
    EXPECT_FALSE(target.shares(equal));
    EXPECT_EQ(target.text(), buffer);

    target.assign_contents(aql_string("other"));
    EXPECT_EQ(target.view(), "other");
    EXPECT_EQ(target.text(), buffer);

    // Source and target overlap: "her" is moved from offset 2 of "other" to the front of the same
    // buffer.
    target.assign_contents(target.text() + 2);
    EXPECT_EQ(target.view(), "her");
}

TEST(AqlString, BoundedAssignmentCopiesOverTheStartOfTheText)
{
    struct
    {
        const char *source;
        int n;
        // Chooses whether the text ends after the copied bytes or keeps its old tail: two bytes of
        // "xyz" over "abcdef" give "xy" or "xycdef". A negative count copies nothing, so with
        // truncation the text becomes empty.
        bool truncate;
        std::string_view result;
    } const cases[] = {
        {"xyz", 2, false, "xycdef"},
        {"xy", 5, false, "xy\0def"sv},   // the copied terminator stays inside the longer text
        {"xy", 5, true, "xy"},
        {"xyz", 2, true, "xy"},
        {"uvwxyz12", 8, false, "uvwxyz12"},
        {"xyz", 0, false, "abcdef"},
        {"xyz", -3, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.source) + " n=" + std::to_string(c.n));
        aql_string text("abcdef");
        text.assign_contents(c.source, c.n, c.truncate);
        EXPECT_EQ(text.view(), c.result);
        aql_string fromString("abcdef");
        fromString.assign_contents(aql_string(c.source), c.n, c.truncate);
        EXPECT_EQ(fromString.view(), c.result);
    }
}

TEST(AqlString, AppendingCharactersGrowsTheBufferWithFiveSpareBytes)
{
    aql_string s("abc");
    // Three characters and the terminator. The fourth character needs five bytes, so the capacity
    // goes from 4 to 9; eight characters and the terminator fill that exactly, and the ninth
    // character raises it to 14.
    EXPECT_EQ(s.capacity(), 4);
    s.append('d');
    EXPECT_EQ(s.capacity(), 9);
    for (char c : std::string_view("efgh"))
        s.append(c);
    EXPECT_EQ(s.capacity(), 9);
    EXPECT_EQ(s.view(), "abcdefgh");
    s.append('i');
    EXPECT_EQ(s.capacity(), 14);
    EXPECT_EQ(aql_string_concat(aql_string("ab"), 'c').capacity(), 12);
}

TEST(AqlString, OutOfRangeLengthsLeaveTheTextAlone)
{
    aql_string s("abc");
    s.truncate(-1);
    s.truncate(3);
    s.pad(2, '-');
    EXPECT_EQ(s.view(), "abc");

    s.pad(6, '\0');   // clears the bytes but keeps the length
    EXPECT_EQ(s.length(), 3);
    // Reading index 5 is valid because pad made room for six bytes, although the length stayed at
    // 3.
    EXPECT_EQ(s.text()[5], 0);

    // Turns the text into "a", zero, "c", so that the search for the first zero byte stops at
    // length 1.
    s.make_exclusive(0)[1] = 0;
    s.set_length(0);   // up to the first zero byte
    EXPECT_EQ(s.view(), "a");
    // The last byte of the buffer stays reserved for the terminator, hence capacity minus one.
    s.set_length(1000);   // never past the buffer
    EXPECT_EQ(s.length(), s.capacity() - 1);
}

TEST(AqlString, MakeExclusiveAndReserveKeepTheText)
{
    aql_string s("abc");
    s.make_exclusive(30);
    EXPECT_EQ(s.capacity(), 30);
    EXPECT_EQ(s.reserve(10), 10);
    // "abc" needs four bytes, so a request for two is ignored and the capacity stays at 10 instead
    // of shrinking to fit.
    EXPECT_EQ(s.reserve(2), 10);   // never below the text
    EXPECT_EQ(s.view(), "abc");

    const aql_string other(s);
    EXPECT_EQ(s.reserve(50), 10);   // a shared representation is never changed
}

TEST(AqlString, FindAnswersIndicesAndMinusOne)
{
    const aql_string abcb("abcb");
    const aql_string empty("");
    const aql_string absent;
    EXPECT_EQ(abcb.find('b'), 1);
    EXPECT_EQ(abcb.find('x'), -1);
    // Searching for the zero byte can find the terminator, whose index equals the length: 4 here
    // and 0 for the absent text.
    EXPECT_EQ(abcb.find('\0'), 4);
    EXPECT_EQ(absent.find('\0'), 0);
    EXPECT_EQ(abcb.find_last('b'), 3);
    EXPECT_EQ(abcb.find_last('x'), -1);
    EXPECT_EQ(empty.find_last('a'), -1);
    EXPECT_EQ(empty.find_last('\0'), 0);
    EXPECT_EQ(abcb.find_any("xc"), 2);
    EXPECT_EQ(abcb.find_any("xy"), -1);
    EXPECT_EQ(absent.find_any("a"), -1);
}

TEST(AqlString, CopyOutGivesTheTextWithItsTerminator)
{
    const aql_string s("ab\0c"sv);
    const auto copy = s.copy_out();
    // Five bytes are compared: the four of the text, embedded zero included, and the terminator.
    EXPECT_EQ(std::string_view(copy.get(), 5), "ab\0c\0"sv);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(aql_string("hi").copy_out(buffer), buffer);
    EXPECT_EQ(std::string_view(buffer, 4), "hi\0x"sv);
}

TEST(AqlString, NextTokenSplitsTheRememberedStringAndRestartsOnAnotherOne)
{
    const aql_string line(" ,a,b,, cd");
    // Leading separators are skipped and a run of them counts as one, so ",, " before "cd" yields
    // no empty tokens. An empty answer therefore means the end.
    EXPECT_EQ(aql_string::next_token(line, ", ").view(), "a");
    EXPECT_EQ(aql_string::next_token(line, ", ").view(), "b");
    EXPECT_EQ(aql_string::next_token(line, ", ").view(), "cd");
    EXPECT_EQ(aql_string::next_token(line, ", ").view(), "");

    const aql_string other("x y");
    EXPECT_EQ(aql_string::next_token(other, " ").view(), "x");
    // One string is remembered at a time. Splitting `other` dropped the position in `line`, which
    // starts over, so two strings cannot be split in alternation.
    EXPECT_EQ(aql_string::next_token(line, ", ").view(), "a");
}

TEST(AqlString, ConcatBuildsANewStringAndLeavesItsOperands)
{
    const aql_string first("ab");
    const aql_string second("cd");
    EXPECT_EQ(aql_string_concat(first, second).view(), "abcd");
    EXPECT_EQ(aql_string_concat(first, "xyz").view(), "abxyz");
    EXPECT_EQ(aql_string_concat(first, static_cast<const char *>(nullptr)).view(), "ab");
    EXPECT_EQ(first.view(), "ab");
    EXPECT_EQ(aql_string_copy(first, 16).capacity(), 16);
    EXPECT_FALSE(aql_string_copy(first, 0).shares(first));
}

TEST(AqlString, StringsCountInTheInterpretersMemoryUntilTheLastHandleGoes)
{
    const long long before = mem_analyse(false);
    {
        const aql_string first("abc");
        // Shares with `first` until the append separates them; `third` then shares with `second`.
        // Three handles thus hold two representations, and both must be released for the count to
        // return to its start.
        aql_string second(first);
        second.append('x');
        aql_string third;
        third = second;
        EXPECT_GT(mem_analyse(false), before);
    }
    EXPECT_EQ(mem_analyse(false), before);
}
