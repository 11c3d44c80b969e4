/*
 * Checks how a text sink turns interpreter values into characters and how it passes its buffered
 * text on to a line writer. Formatting tests print into a sink and compare pending(), the text not
 * yet handed out. Where text can outgrow the buffer or the cut into lines matters, a recording
 * subclass keeps what the line writer receives, so that handed-out and pending text can be joined
 * and compared as one stream. The time zone and the message hook are shared by the whole process,
 * so the tests that depend on them set them first.
 */
#include "aql/output.h"

#include "aql/interpreter.h"
#include "aql/registries.h"
#include "aql/system.h"
#include "aql/value_makers.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A sink whose line writer keeps each line it is handed.
class RecordingOutput : public aql_output
{
public:
    using aql_output::aql_output;
    // A line feed is part of an entry when it lies before the position handed over, so writing
    // "ab\n" is kept as "ab\n", while a flush in mid-line leaves an entry without one.
    std::vector<std::string> lines;

    // Everything written so far, handed out or pending.
    std::string all() const
    {
        // The lines handed out were written before the pending text, so joining them in this order
        // gives back the stream as it was written, wherever the sink cut it.
        std::string text;
        for (const std::string &line : lines)
            text += line;
        return text + std::string(pending());
    }

protected:
    // Stores the text before the position as a string of its own, so the entry stays the same when
    // the sink reuses its buffer.
    void write_line(int at) override { lines.emplace_back(text_before(at)); }
};

// The seconds count from 1970-01-01 00:00:00 UTC, so 0 prints as "Thu Jan  1 00:00:00 1970" when
// the zone is UTC.
aql_value date(std::int32_t seconds)
{
    aql_value v;
    v.set_date(seconds);
    return v;
}

// Builds the address text a sink is expected to print: at least eight hex digits, right-aligned in
// ten columns. 0x1234 gives two blanks and "00001234", while an address of twelve digits comes out
// whole without blanks. Real addresses differ from run to run, so their expected text has to be
// made here.
std::string hexWord(const void *address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%10.8" PRIxPTR, reinterpret_cast<std::uintptr_t>(address));
    return text;
}

// One row of a formatting table. The letter stands before the precision here, but print_value
// takes the precision first, so the loops pass the fields by name and must not follow the order of
// the row.
struct PrintCase
{
    const char *name;
    aql_value value;
    // The least number of columns. A positive width puts the blanks in front, a negative one puts
    // them behind, and longer text is not cut by it.
    std::int32_t width;
    char letter;
    // With -1 the default of the type applies, even when the precision is marked as explicit: 1.0
    // / 3 then prints its usual seven digits, "0.3333333".
    std::int32_t precision;
    // Tells a precision of 0 that was asked for from one left out. With the flag set, integer 0 at
    // precision 0 prints nothing; with it clear, a string at precision 0 prints whole. A positive
    // precision counts either way, as the boolean cut to "fa" shows.
    bool explicitPrecision;
    std::string expected;
};

// tzset makes the C library take up the new TZ at once, which localtime_r alone need not do. The
// zone stays set after the test ends, so a test that prints dates has to choose its own.
void setTimeZone(const char *zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

} // namespace

// Precision is applied before width: 2.5 with letter f and precision 2 becomes "2.50", and width 8
// then adds four blanks. A letter that does not suit the type is ignored and raises no error,
// which matters because a group passes one letter to elements of mixed types.
TEST(AqlOutputTest, PrintsScalarsWithWidthLetterAndPrecision)
{
    const PrintCase cases[] = {
        {"hex lower", integer(255), 6, 'x', -1, false, "    ff"},
        {"hex left", integer(255), -6, 'x', -1, false, "ff    "},
        {"hex upper", integer(255), 0, 'X', -1, false, "FF"},
        {"hex of a negative is its 32-bit pattern", integer(-1), 0, 'x', -1, false, "ffffffff"},
        {"decimal", integer(42), 5, 0, -1, false, "   42"},
        {"decimal ignores a real letter", integer(-42), 0, 'f', -1, false, "-42"},
        {"integer precision pads zeros", integer(42), 0, 0, 5, false, "00042"},
        {"explicit precision 0 of 0 is empty", integer(0), 0, 'd', 0, true, ""},
        {"real by default 7 digits", real(3.14159265358979), 0, 0, 0, false, "3.141593"},
        {"real f", real(2.5), 8, 'f', 2, true, "    2.50"},
        {"real f left", real(2.5), -8, 'f', 2, true, "2.50    "},
        {"real f precision 0", real(2.75), 0, 'f', 0, true, "3"},
        {"real e", real(1234.5), 0, 'e', 2, true, "1.23e+03"},
        {"real E", real(1234.5), 0, 'E', 2, true, "1.23E+03"},
        {"real G", real(1e20), 0, 'G', 3, true, "1E+20"},
        {"real g", real(0.0001), 0, 'g', 3, true, "0.0001"},
        {"real X keeps g", real(255.0), 0, 'X', -1, false, "255"},
        {"real unknown letter keeps g", real(0.5), 0, 'n', -1, false, "0.5"},
        {"real -1 precision is the default", real(1.0 / 3), 0, 0, -1, true, "0.3333333"},
        {"string", text("abc"), 5, 0, -1, false, "  abc"},
        {"string left", text("abc"), -5, 0, -1, false, "abc  "},
        {"string cut", text("abcdef"), 0, 0, 2, true, "ab"},
        {"string keeps a zero byte", text(std::string_view("a\0b", 3)), 0, 0, 0, false,
         std::string("a\0b", 3)},
        {"true", boolean(true), 6, 0, -1, false, "  true"},
        {"false left", boolean(false), -6, 0, -1, false, "false "},
        {"boolean cut", boolean(false), 0, 0, 2, false, "fa"},
        {"invalid", aql_value(), 0, 0, -1, false, "******************"},
        {"invalid padded", aql_value(), 20, 0, -1, false, "  ******************"},
        {"invalid cut", aql_value(), 0, 0, 3, true, "***"},
    };
    for (const PrintCase &c : cases) {
        // A new sink for each row keeps the text of earlier rows out of pending().
        aql_output sink;
        sink.print_value(c.value, c.width, c.precision, c.letter, c.explicitPrecision, false);
        EXPECT_EQ(sink.pending(), c.expected) << c.name;
    }
}

// An invalid value does not stop the output: the eighteen stars are written all the same, while
// error 143 is recorded and the return code becomes -1.
TEST(AqlOutputTest, InvalidValuePrintsStarsAndReportsError143)
{
    // Declared before the sink, which is given a pointer to its state, so that the state is
    // destroyed after the sink.
    Reports reports;
    aql_output sink(&reports.state);
    sink.print_value(aql_value(), 0, -1, 0, false, true);
    EXPECT_EQ(sink.pending(), "******************");
    EXPECT_EQ(reports.numbers, std::vector<int>{143});
    EXPECT_EQ(reports.state.return_code, -1);
}

TEST(AqlOutputTest, PrintsDatesInLocalTime)
{
    const std::int32_t december11 = 1796952000;   // 2026-12-11 01:20:00 UTC
    setTimeZone("UTC0");
    aql_output sink;
    sink.print_value(date(december11), 0, -1, 0, false, false);
    // The date text has 24 characters, so width 26 puts two blanks in front, and these also part
    // it from the first date.
    sink.print_value(date(0), 26, -1, 0, false, false);
    EXPECT_EQ(sink.pending(), "Fri Dec 11 01:20:00 2026  Thu Jan  1 00:00:00 1970");

    // In a POSIX zone text the offset is what must be added to local time to get UTC, so "XYZ-1"
    // lies one hour ahead of UTC and 01:20 prints as 02:20.
    setTimeZone("XYZ-1");
    aql_output shifted;
    // Precision 3 cuts the date like a string and leaves "Fri". The next item follows without a
    // separator, which gives "FriFri".
    shifted.print_value(date(december11), 0, 3, 0, true, false);
    shifted.print_value(date(december11), 0, -1, 0, false, false);
    EXPECT_EQ(shifted.pending(), "FriFri Dec 11 02:20:00 2026");
}

TEST(AqlOutputTest, PrintsFunctionsReferencesMethodsAndObjectsByName)
{
    // The values made below refer to the type and the method by address, so both are static and
    // outlive them.
    static aql_object_type type("file_descriptor");
    static const aql_parameter none[] = {{}};
    static aql_method method("close", type, aql_type::invalid, nullptr, none, nullptr);
    aql_value object;
    // A made-up address gives a text known beforehand. Printing needs the number alone and does
    // not look at what it points to.
    object.set_object(&type, reinterpret_cast<void *>(0x1234));
    aql_value target = integer(1);
    aql_value reference;
    reference.set_reference(&target);
    aql_value bound;
    // The printed address is that of the method, not of the object it is bound to.
    bound.set_method(&method, object.object());
    aql_interpreter owner;
    aql_scope draw;
    draw.name = "draw";
    aql_value function;
    function.set_function(&draw, owner);

    // Width and precision act on the name alone, not on the word in front or the address behind.
    // Width 6 turns "draw" into "  draw" after "function ". Width -17 adds two blanks to the 15
    // characters of "file_descriptor", and the address brings two more of its own.
    const PrintCase cases[] = {
        {"function", function, 0, 0, -1, false, "function draw"},
        {"function padded", function, 6, 0, -1, false, "function   draw"},
        {"object", object, 0, 0, -1, false, "file_descriptor  00001234"},
        {"object left", object, -17, 0, -1, false, "file_descriptor    00001234"},
        {"object cut", object, 0, 0, 4, true, "file  00001234"},
        {"reference", reference, 0, 0, -1, false, "reference" + hexWord(&target)},
        {"method", bound, 0, 0, -1, false, "method" + hexWord(&method)},
    };
    for (const PrintCase &c : cases) {
        aql_output sink;
        sink.print_value(c.value, c.width, c.precision, c.letter, c.explicitPrecision, false);
        EXPECT_EQ(sink.pending(), c.expected) << c.name;
    }
}

// print_value_line prints in display mode and hands the line out at once, so each call adds one
// entry, without a line feed, and leaves nothing pending.
TEST(AqlOutputTest, DisplayModePrintsFifteenDigitsQuotedStringsAndObjectsThroughTheirType)
{
    static aql_object_type plain("plain_thing");
    static aql_object_type printed("printed_thing");
    // The routine receives the sink and writes into it directly, so its text replaces both the
    // type name and the address.
    printed.print = [](aql_output &output, const aql_value &) { output.write("<thing>"); };
    aql_value withRoutine;
    withRoutine.set_object(&printed, nullptr);
    aql_value withoutRoutine;
    // With no print routine the type name and address are printed, and a null address shows as
    // eight zeros.
    withoutRoutine.set_object(&plain, nullptr);

    RecordingOutput sink;
    sink.print_value_line(real(3.14159265358979), 0, 0, 0, false);
    sink.print_value_line(text("a\"b"), 0, 0, 0, false);
    sink.print_value_line(withRoutine, 0, 0, 0, false);
    sink.print_value_line(withoutRoutine, 0, 0, 0, false);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"3.14159265358979", "\"a\\\"b\"", "<thing>",
                                                    "plain_thing  00000000"}));
    EXPECT_EQ(sink.pending(), "");

    // Outside display mode the print routine is not used, nor the quotes.
    sink.print_value(withRoutine, 0, -1, 0, false, false);
    sink.print_value(text("a\"b"), 0, -1, 0, false, false);
    EXPECT_EQ(sink.pending(), "printed_thing  00000000a\"b");
}

// Width, precision and letter go to the elements, not to the group as a whole. Strings are escaped
// first, then cut and padded, and the quotes come last: "\"xy" becomes four characters with its
// backslash, and precision 2 keeps the backslash and the quote. An empty group shows two blanks
// because the opening and closing texts each bring one.
TEST(AqlOutputTest, PrintsGroupsInBracesWithQuotedEscapedStrings)
{
    const PrintCase cases[] = {
        {"mixed and nested", group({integer(1), text("a"), group({integer(2)})}), 0, 0, -1, false,
         "{ 1, \"a\", { 2 } }"},
        {"escaped quotes", group({text("say \"hi\"")}), 0, 0, -1, false,
         "{ \"say \\\"hi\\\"\" }"},
        {"empty", group({}), 0, 0, -1, false, "{  }"},
        {"width per element", group({integer(1), integer(22)}), 3, 0, -1, false,
         "{   1,  22 }"},
        {"width inside the quotes", group({text("ab")}), -4, 0, -1, false, "{ \"ab  \" }"},
        {"precision cuts the escaped text", group({text("\"xy")}), 0, 0, 2, true, "{ \"\\\"\" }"},
        {"letter per element", group({integer(255), real(0.5)}), 0, 'x', -1, false,
         "{ ff, 0.5 }"},
    };
    for (const PrintCase &c : cases) {
        aql_output sink;
        sink.print_value(c.value, c.width, c.precision, c.letter, c.explicitPrecision, false);
        EXPECT_EQ(sink.pending(), c.expected) << c.name;
    }

    // After the group, strings are plain again.
    aql_output sink;
    sink.print_value(group({text("a")}), 0, -1, 0, false, false);
    sink.print_value(text("b"), 0, -1, 0, false, false);
    EXPECT_EQ(sink.pending(), "{ \"a\" }b");
}

TEST(AqlOutputTest, GroupHoldingItselfOrNestedTooDeepIsCutShort)
{
    aql_value cyclic = group({integer(1)});
    // The appended value refers to the same group, so the group's second element is the group
    // itself. The printer writes "{ ... }" when it meets a group it is still printing, and so
    // comes to an end.
    aql_element *self = cyclic.group().append(cyclic);
    aql_output sink;
    sink.print_value(cyclic, 0, -1, 0, false, false);
    EXPECT_EQ(sink.pending(), "{ 1, { ... } }");
    self->value.set_invalid();   // breaks the cycle so the group can be freed

    // One empty group wrapped 300 times gives 301 levels. The test asks for the marker somewhere
    // inside and for braces at both ends, and leaves open at which depth the cut is made.
    aql_value deep = group({});
    for (int level = 0; level < 300; ++level)
        deep = group({deep});
    RecordingOutput deepSink;
    deepSink.print_value(deep, 0, -1, 0, false, false);
    std::string printed = deepSink.all();
    EXPECT_NE(printed.find("{ ... }"), std::string::npos);
    EXPECT_EQ(printed.substr(0, 4), "{ { ");
    EXPECT_EQ(printed.substr(printed.size() - 4), " } }");
}

TEST(AqlOutputTest, LongGroupIsBrokenIntoLinesOfAboutHundredCharactersWithWrap)
{
    aql_value numbers = group({});
    // The expected text is built without the sink, so it shows characters lost or doubled at a
    // line break.
    std::string flat = "{ ";
    for (int i = 1; i <= 200; ++i) {
        numbers.group().append(integer(i));
        flat += std::to_string(i) + (i < 200 ? ", " : " }");
    }

    RecordingOutput wrapped;
    wrapped.print_value(numbers, 0, -1, 0, false, true);
    std::string printed = wrapped.all();
    std::string joined;
    std::size_t lineCount = 0;
    std::size_t start = 0;
    // Takes the line feeds out again while measuring each line. The joined text can equal the flat
    // one only if wrapping adds feeds and drops nothing, not even the blank after a comma.
    for (std::size_t feed; (feed = printed.find('\n', start)) != std::string::npos;
         start = feed + 1) {
        EXPECT_GE(feed - start, 90u);
        EXPECT_LE(feed - start, 105u);
        joined += printed.substr(start, feed - start);
        ++lineCount;
    }
    joined += printed.substr(start);
    // The flat text has 894 characters: 492 digits, 398 for the separators and 4 for the braces.
    // Lines of about a hundred need some eight feeds, so seven leaves a little room.
    EXPECT_GE(lineCount, 7u);
    EXPECT_EQ(joined, flat);

    // Without wrap the text goes out in pieces without line feeds.
    RecordingOutput unwrapped;
    unwrapped.print_value(numbers, 0, -1, 0, false, false);
    EXPECT_GT(unwrapped.lines.size(), 1u);
    // The flat text holds no line feed, so equality also proves that none was added between the
    // pieces.
    EXPECT_EQ(unwrapped.all(), flat);

    // A plain sink has nowhere to put the pieces.
    Reports reports;
    aql_output plain(&reports.state);
    plain.print_value(numbers, 0, -1, 0, false, false);
    ASSERT_FALSE(reports.numbers.empty());
    // Checks the first report alone, since the number of pieces, and so of reports, is left open.
    EXPECT_EQ(reports.numbers.front(), 138);
}

TEST(AqlOutputTest, WriteHandsOutEachLineAndTextsLongerThanALine)
{
    RecordingOutput sink;
    sink.write("ab\ncd\n\nef");
    // A feed ends a line and goes out with it, so an empty line arrives as "\n". The text after
    // the last feed waits in the buffer.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"ab\n", "cd\n", "\n"}));
    EXPECT_EQ(sink.pending(), "ef");

    std::string longText(5000, 'x');
    // The odd letter shows pieces that were swapped or repeated, which a run of equal letters
    // could hide.
    longText[4321] = 'y';
    RecordingOutput longSink;
    longSink.write(longText);
    EXPECT_EQ(longSink.all(), longText);
    for (const std::string &line : longSink.lines)
        EXPECT_LE(line.size(), std::size_t(aql_output::line_end));

    Reports reports;
    aql_output plain(&reports.state);
    plain.write(longText);
    EXPECT_EQ(reports.numbers, std::vector<int>{138});
    EXPECT_EQ(reports.texts.size(), 1u);
    // The piece the plain sink could not hand out is reported once and dropped; what followed it
    // is still in the buffer, starting at the character with index line_end.
    EXPECT_EQ(plain.pending(), longText.substr(aql_output::line_end));
}

TEST(AqlOutputTest, SpacesWriteTheMagnitudeAndMoveToTheStartOfALongLine)
{
    // The sign is ignored, and a count of 0 still writes one blank.
    const std::pair<std::int32_t, std::string> cases[] = {{3, "   "}, {-3, "   "}, {0, " "}};
    for (const auto &[count, expected] : cases) {
        aql_output sink;
        sink.spaces(count);
        EXPECT_EQ(sink.pending(), expected) << count;
    }

    RecordingOutput sink;
    sink.write(std::string(120, 'a'));
    // With 120 characters waiting, the blanks first send that text out and then start the buffer
    // anew, whereas the single "a" further down is no reason to do so.
    sink.spaces(2);
    EXPECT_EQ(sink.lines, std::vector<std::string>{std::string(120, 'a')});
    EXPECT_EQ(sink.pending(), "  ");

    RecordingOutput many;
    many.write("a");
    many.spaces(-9000);
    EXPECT_EQ(many.all(), "a" + std::string(9000, ' '));
}

// The 20 characters would bring the buffer to 3010, so the 2990 already there go out first and the
// item is kept in one piece.
TEST(AqlOutputTest, ItemReachingTheLineEndMovesToTheStart)
{
    RecordingOutput sink;
    sink.write(std::string(2990, 'a'));
    sink.print_value(text("0123456789abcdefghij"), 0, -1, 0, false, false);
    EXPECT_EQ(sink.lines, std::vector<std::string>{std::string(2990, 'a')});
    EXPECT_EQ(sink.pending(), "0123456789abcdefghij");
}

TEST(AqlOutputTest, ItemsLargerThanTheBufferAreWrittenWhole)
{
    std::string longString(5000, 's');
    RecordingOutput sink;
    sink.write("x");
    sink.print_value(text(longString), 0, -1, 0, false, false);
    EXPECT_EQ(sink.all(), "x" + longString);

    RecordingOutput quoted;
    // Escaping doubles the 4500 quotes to 9000 characters, so the text outgrows the buffer through
    // its escapes as well.
    quoted.print_value(group({text(std::string(4500, '"'))}), 0, -1, 0, false, false);
    std::string escaped;
    for (int i = 0; i < 4500; ++i)
        escaped += "\\\"";
    EXPECT_EQ(quoted.all(), "{ \"" + escaped + "\" }");

    RecordingOutput wide;
    wide.print_value(integer(7), -12000, -1, 0, false, false);
    EXPECT_EQ(wide.all(), "7" + std::string(11999, ' '));

    // Digits beyond a double's exact expansion are only zeros; the precision stops there.
    RecordingOutput precise;
    precise.print_value(real(1.0), 0, 100000, 'f', true, false);
    // The smallest double is 2 to the power -1074 and has 1074 decimal places, so 1100 places can
    // show any double exactly.
    EXPECT_EQ(precise.all(), "1." + std::string(1100, '0'));
}

TEST(AqlOutputTest, FlushWrapAndAdvanceMoveTheBufferedText)
{
    RecordingOutput sink;
    sink.write("abcdef");
    // Hands out the characters before the position and moves the rest to the front of the buffer.
    sink.flush_to(2);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"ab"});
    EXPECT_EQ(sink.pending(), "cdef");

    // Hands out "cde" without a feed and puts the feed before what is left, so the break comes out
    // with the next line.
    sink.wrap_at(3);
    EXPECT_EQ(sink.lines.back(), "cde");
    EXPECT_EQ(sink.pending(), "\nf");
    sink.wrap_at(1);   // three characters or fewer stay
    EXPECT_EQ(sink.pending(), "\nf");

    // Static, so that the hook below can reach the list without capturing anything.
    static std::vector<std::string> messages;
    aql_message_hook previous = aql_set_message_hook(
        [](std::string_view message) { messages.emplace_back(message); });
    RecordingOutput direct;
    // Writes straight into the buffer. The characters do not count as output until advance is told
    // how many there are; the terminator written by snprintf is not counted.
    std::snprintf(direct.write_pointer(), std::size_t(direct.room()), "%s", "xyz");
    direct.advance(3);
    direct.advance(0);
    // An advance of 0 and one beyond the free room are both refused with error 139 and leave the
    // text as it was, hence two equal messages.
    direct.advance(direct.room() + 1);
    aql_set_message_hook(previous);
    EXPECT_EQ(direct.pending(), "xyz");
    EXPECT_EQ(messages, (std::vector<std::string>(2, "aql error 139: text buffer output error")));
}

// The screen sink is shared by the whole program, so the test must leave it with nothing pending
// and without its channel.
TEST(AqlOutputTest, ScreenSinkWritesEachLineToTheChannel)
{
    std::vector<std::string> lines;
    aql_screen_output &screen = aql_screen_sink();
    screen.set_channel([&](std::string_view line) { lines.emplace_back(line); });
    screen.flush_to(screen.position());   // nothing pending: nothing written
    screen.write("value ");
    screen.print_value(integer(255), 6, -1, 'x', false, true);
    screen.write("\n");
    screen.print_value_line(group({text("a")}), 0, 0, 0, false);
    // The channel refers to the local list and has to be taken off before that list goes out of
    // scope.
    screen.set_channel(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"value     ff\n", "{ \"a\" }"}));
}

// Copies that share their text and texts built apart must compare alike. The pair with a zero byte
// differs only behind it, so a comparison that stopped at the zero would wrongly call them equal.
TEST(AqlOutputTest, CountedTextsAreEqualBySharingOrBytes)
{
    aql_string shared("abc");
    aql_string copy = shared;
    const std::tuple<aql_string, aql_string, bool> cases[] = {
        {shared, copy, true},
        {aql_string("abc"), aql_string("abc"), true},
        {aql_string(std::string_view("a\0b", 3)), aql_string(std::string_view("a\0c", 3)), false},
        {aql_string("ab"), aql_string("abc"), false},
        {aql_string(), aql_string(""), true},
    };
    for (const auto &[a, b, equal] : cases)
        EXPECT_EQ(aql_counted_text_equal(a, b), equal) << a.text() << " / " << b.text();
}
