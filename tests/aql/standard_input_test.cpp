/*
 * Calls the input functions directly, through their handlers, and checks both the value they give
 * and where they leave the cursor in the data. The fixture enters an interpreter, records its
 * reports, and replaces the read-line and message hooks, which it puts back at the end. Data goes
 * through a real file in a fresh folder; without open data, get asks the user through the
 * read-line hook instead. The last test runs a whole program, so the same functions are also
 * reached by name.
 */
#include "aql/standard_input.h"

#include "aql/execute.h"
#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/system.h"

#include "run_program.h"
#include "standard_calls.h"
#include "value_makers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// The two extremes serve as line numbers and cursor moves: adding them to a current position would
// leave the 32-bit range, so they show that the functions check before they move.
constexpr std::int32_t maxInteger = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minInteger = std::numeric_limits<std::int32_t>::min();

// The lines the read-line hook answers in turn, and the prompts it was shown. An answer of 1001
// bytes or more fills the whole buffer without a terminating zero.
std::vector<std::string> answers;
std::vector<std::string> prompts;

int answerReadLine(const char *prompt, char *buffer)
{
    // Recorded before the buffer is looked at, so a call without a buffer still leaves its prompt
    // in the list, though it uses up no answer.
    prompts.emplace_back(prompt);
    if (!buffer)
        return 0;
    std::string line;
    // With no answer left the line stays empty, and the copy below then writes just the
    // terminating zero.
    if (!answers.empty()) {
        line = answers.front();
        answers.erase(answers.begin());
    }
    // The extra byte copies the terminating zero along with the answer; the limit keeps a long
    // answer within the buffer and then drops that zero.
    std::memcpy(buffer, line.c_str(), std::min(line.size() + 1, aql_read_line_size));
    return 0;
}

// One call at the input data: the result as describe writes it, and the cursor's offset in
// the text afterwards.
struct Step
{
    aql_builtin_handler handler;
    std::vector<aql_value> arguments;
    std::string expected;
    std::ptrdiff_t cursor;
};

// A running interpreter whose reports are recorded, the read-line hook answering from the
// list, and a fresh folder for the data files.
class AqlStandardInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aql_register_builtin_tables();
        // These lists and heardMessages are globals that outlive the fixture, so what an earlier
        // test left must be removed first.
        answers.clear();
        prompts.clear();
        heardMessages.clear();
        // Sends the interpreter's reports to the recorder, where the tests read them as a list of
        // numbers.
        interpreter.report.message = reports.state.message;
        previousReadLine = aql_set_read_line_hook(answerReadLine);
        previousDiagnostics = aql_set_message_hook(hearMessage);
        std::string pattern = ::testing::TempDir() + "aql-input-XXXXXX";
        // mkdtemp writes the folder's name over the six X characters, so it needs the string's own
        // writable buffer, and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::canonical(pattern);
    }
    void TearDown() override
    {
        // Both hooks are set outside the fixture and would otherwise go on answering after its
        // end.
        aql_set_read_line_hook(previousReadLine);
        aql_set_message_hook(previousDiagnostics);
        fs::remove_all(root);
    }

    // Makes the bytes the current input data, as "file NAME input" does.
    void openData(const std::string &bytes)
    {
        // The running number gives each call a new file, so data opened earlier in the same test
        // is not overwritten.
        const std::string name = (root / ("data" + std::to_string(files++))).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before it is opened as data. Binary mode keeps carriage returns and line feeds as
        // given.
        std::ofstream(name, std::ios::binary) << bytes;
        aql_open_data(interpreter, &name);
        ASSERT_NE(interpreter.current_input, nullptr);
    }
    std::ptrdiff_t cursor() const
    {
        // Needs open data, since the current input is followed without a check.
        return interpreter.current_input->cursor - interpreter.current_input->begin;
    }
    aql_value call(aql_builtin_handler handler, std::vector<aql_value> arguments)
    {
        // Starts out invalid, so a handler that sets nothing shows up as "invalid" in the expected
        // texts.
        aql_value result;
        handler(aql_current_builtin_context(), arguments.data(),
                static_cast<std::int32_t>(arguments.size()), result);
        return result;
    }
    void run(const std::string &data, const std::vector<Step> &steps)
    {
        openData(data);
        for (const Step &step : steps) {
            const std::string label = "step " + std::to_string(&step - steps.data());
            EXPECT_EQ(describe(call(step.handler, step.arguments)), step.expected) << label;
            EXPECT_EQ(cursor(), step.cursor) << label;
        }
        // Holds for all steps together: a step that expects "invalid" must also be silent. The
        // cursor moves are such steps, since they return nothing even when they succeed.
        EXPECT_EQ(reports.numbers, std::vector<int>{});
    }

    Reports reports;
    aql_interpreter interpreter;
    // Declared after interpreter, which it refers to, and so destroyed before it. The handlers get
    // the current context, which needs an interpreter to have been entered.
    aql_entered entered{interpreter};
    fs::path root;
    int files = 0;
    aql_read_line_hook previousReadLine = nullptr;
    aql_message_hook previousDiagnostics = nullptr;
};

TEST_F(AqlStandardInput, GetReadsEachItemAndStopsRightBehindIt)
{
    const std::string data = "12 abc \"x y\" true\nnext 2.5";
    // Gives the offset just past the first occurrence of the item. For the quoted text the closing
    // quote is part of the item, so the cursor must stand behind it.
    const auto behind = [&](const char *item) {
        return std::ptrdiff_t(data.find(item) + std::strlen(item));
    };
    run(data, {
                  {aql_builtin_get, {}, "integer 12", behind("12")},
                  {aql_builtin_get, {}, "string abc", behind("abc")},
                  {aql_builtin_get, {}, "string x y", behind("y\"")},
                  {aql_builtin_get, {}, "boolean true", behind("true")},
                  {aql_builtin_line, {}, "integer 1", behind("true")},
                  {aql_builtin_get, {}, "string next", behind("next")},
                  {aql_builtin_get, {}, "real 2.5", behind("2.5")},
                  {aql_builtin_get, {integer(1)}, "integer 12", behind("12")},
                  {aql_builtin_get, {integer(2)}, "string next", behind("next")},
                  {aql_builtin_line, {}, "integer 2", behind("next")},
              });
}

// A quoted text is decoded without changing the data: it reads the same the next time, and a
// line feed made by an escape starts no line.
TEST_F(AqlStandardInput, ReadingAQuotedTextLeavesTheDataAsItWas)
{
    // The backslashes are in the data itself: eleven bytes from quote to quote, which decode to
    // the six characters of the next line.
    const std::string data = "\"a\\nb\\\\c\\2\" 5\nnext";
    const std::string decoded = "string a\nb\\c\x02";
    const std::ptrdiff_t behind = std::ptrdiff_t(data.find(" 5"));
    // The decoded text contains a line feed, yet line stays 1, as the data has none there. Moving
    // back by the item's length and reading it again with parse_string must give the same text.
    // That function also skips the blank behind the item, hence the cursor one further on.
    run(data, {
                  {aql_builtin_get, {}, decoded, behind},
                  {aql_builtin_line, {}, "integer 1", behind},
                  {aql_builtin_get, {integer(1)}, decoded, behind},
                  {aql_builtin_parse_move, {integer(-behind)}, "invalid", 0},
                  {aql_parse_string, {}, decoded, behind + 1},
                  {aql_builtin_get, {integer(2)}, "string next", std::ptrdiff_t(data.size())},
              });
    // A backslash takes a line feed into the text, which then goes on on the next line.
    const std::string continued = "\"a\\\n\\2\" 1\nnext";
    const std::ptrdiff_t closed = std::ptrdiff_t(continued.find(" 1"));
    const std::ptrdiff_t end = std::ptrdiff_t(continued.size());
    run(continued, {
                       {aql_builtin_get, {}, "string a\n\x02", closed},
                       {aql_builtin_line, {}, "integer 2", closed},
                       {aql_builtin_get, {integer(1)}, "string a\n\x02", closed},
                       {aql_builtin_get, {integer(3)}, "string next", end},
                   });
}

// An item that is no constant, such as a quoted text without its end, is read as an expression,
// whose string constants are decoded: the data stays as it was.
TEST_F(AqlStandardInput, AnItemReadAsAnExpressionLeavesTheDataAsItWas)
{
    for (const std::string data : {"\"a\t\"@2\"\nnext", "\"\\\"-\x04\"!\\\\tm @2end\nnext"}) {
        openData(data);
        // The result is not looked at, and openData is used instead of run because run would also
        // demand that nothing is reported.
        call(aql_builtin_get, {});
        EXPECT_EQ(std::string(interpreter.current_input->begin, interpreter.current_input->end),
                  data);
        // Finding the second line again shows that the line ends are still where they were.
        EXPECT_EQ(describe(call(aql_builtin_get, {integer(2)})), "string next") << data;
    }
}

TEST_F(AqlStandardInput, RelgetMovesByLinesFromTheCursorsLine)
{
    run("a 1\nb 2\nc 3", {
                             {aql_builtin_relget, {integer(0)}, "string a", 1},
                             {aql_builtin_relget, {integer(2)}, "string c", 9},
                             {aql_builtin_relget, {integer(-1)}, "string b", 5},
                             {aql_builtin_relget, {integer(-1)}, "string a", 1},
                             // No line before the first, none after the last: the cursor
                             // goes to the start of its own line.
                             {aql_builtin_relget, {integer(-1)}, "invalid", 0},
                             {aql_builtin_get, {integer(2)}, "string b", 5},
                             {aql_builtin_relget, {integer(2)}, "invalid", 4},
                             {aql_builtin_get, {integer(2)}, "string b", 5},
                             {aql_builtin_relget, {integer(maxInteger)}, "invalid", 4},
                             {aql_builtin_relget, {integer(minInteger)}, "invalid", 4},
                         });
}

TEST_F(AqlStandardInput, ParseFunctionsReadAtTheCursor)
{
    const std::string data =
        "endif name_that_is_longer_than_thirty_one 42 -2.5e1 rest of line\r\nnext\n\rlast";
    const auto at = [&](const char *item) { return std::ptrdiff_t(data.find(item)); };
    // These functions also skip the blanks behind what they read, unlike get. A keyword must match
    // a whole word, so "end" does not match "endif". A name is cut to 31 characters, but the
    // cursor passes all of it. Carriage return and line feed together end one line; in the order
    // line feed, carriage return they end two, which gives the empty line before "last". Once the
    // text is used up, parse_line gives invalid instead of an empty text.
    run(data, {
                  {aql_builtin_parse_keyword, {text("end")}, "boolean false", 0},
                  {aql_builtin_parse_keyword, {text("endif")}, "boolean true", at("name")},
                  {aql_builtin_parse_name, {}, "string name_that_is_longer_than_thirty",
                   at("42")},
                  {aql_builtin_parse_name, {}, "invalid", at("42")},
                  {aql_builtin_parse_number, {}, "integer 42", at("-2.5")},
                  {aql_builtin_parse_number, {}, "real -25", at("rest")},
                  {aql_builtin_parse_number, {}, "invalid", at("rest")},
                  {aql_builtin_parse_line, {}, "string rest of line", at("next")},
                  {aql_builtin_parse_line, {}, "string next", at("\rlast")},
                  {aql_builtin_parse_line, {}, "string ", at("last")},
                  {aql_builtin_parse_line, {}, "string last", std::ptrdiff_t(data.size())},
                  {aql_builtin_parse_line, {}, "invalid", std::ptrdiff_t(data.size())},
                  {aql_builtin_parse_name, {}, "invalid", std::ptrdiff_t(data.size())},
              });
}

TEST_F(AqlStandardInput, CursorMovesStayWithinTheText)
{
    // The end of the text, offset 7 here, is a valid position, but one further is not. A move that
    // would leave the text is refused as a whole, not shortened: from 2, a move of -3 leaves the
    // cursor at 2. Going back over blanks stops behind "ab", and a second call finds nothing to
    // do.
    run("ab   cd", {
                       {aql_builtin_parse_move, {integer(7)}, "invalid", 7},
                       {aql_builtin_parse_move, {integer(1)}, "invalid", 7},
                       {aql_builtin_parse_move, {integer(-2)}, "invalid", 5},
                       {aql_builtin_parse_back_blanks, {}, "invalid", 2},
                       {aql_builtin_parse_back_blanks, {}, "invalid", 2},
                       {aql_builtin_parse_move, {integer(-3)}, "invalid", 2},
                       {aql_builtin_parse_move, {integer(maxInteger)}, "invalid", 2},
                       {aql_builtin_parse_move, {integer(minInteger)}, "invalid", 2},
                       {aql_builtin_parse_move, {integer(-2)}, "invalid", 0},
                   });
    // With nothing but blanks before the cursor, going back stops at the start of the text.
    run("   x", {{aql_builtin_parse_move, {integer(3)}, "invalid", 3},
                 {aql_builtin_parse_back_blanks, {}, "invalid", 0}});
}

TEST_F(AqlStandardInput, ParseStringAndParseCommentReadTextsAndSkipComments)
{
    const std::string data = "\"a\\tb\" word /* c */ x // d\n y \"open";
    const auto at = [&](const char *item) { return std::ptrdiff_t(data.find(item)); };
    // parse_string takes a quoted text or a bare word. parse_comment answers whether it found a
    // comment and moves past it and the blanks that follow; a comment with two slashes runs
    // through the line feed, up to y. An unclosed quote gives invalid and leaves the cursor on the
    // quote.
    run(data, {
                  {aql_parse_string, {}, "string a\tb", at("word")},
                  {aql_parse_string, {}, "string word", at("/*")},
                  {aql_parse_comment, {}, "boolean true", at("x")},
                  {aql_parse_comment, {}, "boolean false", at("x")},
                  {aql_parse_string, {}, "string x", at("//")},
                  {aql_parse_comment, {}, "boolean true", at("y")},
                  {aql_parse_string, {}, "string y", at("\"open")},
                  {aql_parse_string, {}, "invalid", at("\"open")},
              });
    // Leading blanks are skipped even when no comment follows them.
    run("   z", {{aql_parse_comment, {}, "boolean false", 3}});
}

TEST_F(AqlStandardInput, ReadAndGetWithoutDataTakeTheUsersAnswer)
{
    // Each call takes a new answer and uses only its first item: " \"a b\" rest" gives "a b" and
    // the remainder is dropped, as the next call already gets "true". In "1,5" the number ends at
    // the comma.
    answers = {"12", " \"a b\" rest", "true", "1,5", "word", "\"open"};
    EXPECT_EQ(describe(call(aql_builtin_read, {text("Size? ")})), "integer 12");
    EXPECT_EQ(describe(call(aql_builtin_get, {})), "string a b");
    EXPECT_EQ(describe(call(aql_builtin_read, {text("?")})), "boolean true");
    EXPECT_EQ(describe(call(aql_builtin_read, {text("?")})), "integer 1");
    EXPECT_EQ(describe(call(aql_builtin_get, {})), "string word");
    EXPECT_EQ(reports.numbers, std::vector<int>{});
    // A quoted text without its closing quote is read as an expression, which it is not.
    EXPECT_EQ(describe(call(aql_builtin_get, {})), "invalid");
    EXPECT_EQ(reports.numbers, std::vector<int>{121});
    // read shows the text it is given, while get without data uses a prompt of its own.
    EXPECT_EQ(prompts, (std::vector<std::string>{"Size? ", "> ", "?", "?", "> ", "> "}));
}

TEST_F(AqlStandardInput, ReadStringTakesTheLineUpToItsFirstControlCharacter)
{
    // A tab at the start is skipped, while the next one ends the text. The byte 0xfc does not
    // count as a control character, though it is negative as a signed char, and double blanks are
    // kept. The last answer fills the buffer without a terminating zero, so only 1000 of its 1001
    // characters may come back.
    answers = {"\tab\tcd", "", "x\x01y", "M\xfcller  und  Sohn", std::string(1001, 'a')};
    const std::vector<std::string> expected = {"string ab", "string ",
                                               "string x", "string M\xfcller  und  Sohn",
                                               "string " + std::string(1000, 'a')};
    for (const std::string &line : expected)
        EXPECT_EQ(describe(call(aql_read_string, {})), line);
    // The five answers are used up, so the hook gives an empty line here; the argument replaces
    // the default prompt.
    EXPECT_EQ(describe(call(aql_read_string, {text("Name: ")})), "string ");
    EXPECT_EQ(prompts, (std::vector<std::string>{" > ", " > ", " > ", " > ", " > ", "Name: "}));
}

TEST_F(AqlStandardInput, WrongArgumentsAndMissingDataAreReported)
{
    struct ErrorCase
    {
        aql_builtin_handler handler;
        std::vector<aql_value> arguments;
        int error;
    };
    // Run before any data is opened. Most of these calls have valid arguments and fail only for
    // want of data, with the same number that wrong arguments give.
    const std::vector<ErrorCase> withoutData = {
        {aql_builtin_get, {integer(1)}, 51},        {aql_builtin_get, {integer(1), integer(2)}, 52},
        {aql_builtin_relget, {integer(1)}, 57},      {aql_builtin_line, {integer(1)}, 58},
        {aql_builtin_read, {}, 35},                  {aql_builtin_read, {integer(1)}, 35},
        {aql_builtin_parse_keyword, {text("a")}, 53}, {aql_builtin_parse_name, {}, 54},
        {aql_builtin_parse_line, {}, 55},            {aql_builtin_parse_number, {}, 56},
        {aql_parse_string, {}, 88},                  {aql_parse_comment, {}, 90},
        {aql_read_string, {integer(1)}, 89},         {aql_read_string, {text("a"), text("b")}, 89},
    };
    // The data opened for these has two lines, so 0 and 3 are the nearest line numbers that do not
    // exist.
    const std::vector<ErrorCase> withData = {
        {aql_builtin_get, {text("1")}, 51},          {aql_builtin_get, {integer(0)}, 51},
        {aql_builtin_get, {integer(3)}, 51},         {aql_builtin_get, {integer(maxInteger)}, 51},
        {aql_builtin_relget, {}, 57},                {aql_builtin_relget, {real(1)}, 57},
        {aql_builtin_parse_keyword, {}, 53},         {aql_builtin_parse_keyword, {integer(1)}, 53},
        {aql_builtin_parse_name, {integer(1)}, 54},  {aql_builtin_parse_line, {integer(1)}, 55},
        {aql_builtin_parse_number, {integer(1)}, 56}, {aql_parse_string, {integer(1)}, 88},
        {aql_parse_comment, {integer(1)}, 90},
    };
    const auto check = [&](const std::vector<ErrorCase> &cases) {
        for (const ErrorCase &c : cases) {
            // Cleared before each call, so that every case must report exactly one number, its
            // own.
            reports.numbers.clear();
            EXPECT_EQ(describe(call(c.handler, c.arguments)), "invalid") << c.error;
            EXPECT_EQ(reports.numbers, std::vector<int>{c.error});
        }
    };
    check(withoutData);
    EXPECT_EQ(describe(call(aql_builtin_line, {})), "invalid");

    // Wrong arguments of the cursor moves only tell what they accept.
    call(aql_builtin_parse_back_blanks, {});
    // Valid arguments, but no data is open yet, and the answer is the same message that wrong
    // arguments get below.
    call(aql_builtin_parse_move, {integer(1)});
    openData("a\nb");
    check(withData);
    reports.numbers.clear();
    call(aql_builtin_parse_back_blanks, {integer(1)});
    call(aql_builtin_parse_move, {text("1")});
    // The number 189 stands only in the message text: it goes to the message hook and not to the
    // recorded reports.
    EXPECT_EQ(reports.numbers, std::vector<int>{});
    const std::string valid = "aql error 189: method argument error : valid arguments are : ";
    EXPECT_EQ(heardMessages, (std::vector<std::string>{
                               valid + "parse_back_blanks()", valid + "parse_move(integer)",
                               valid + "parse_back_blanks()", valid + "parse_move(integer)"}));
}

// Whatever the data holds, every reader leaves the cursor within the text.
TEST_F(AqlStandardInput, HostileDataNeverTakesTheCursorOutOfTheText)
{
    // Texts with a zero byte inside are built with an explicit length, as a plain literal would
    // end at the zero.
    const std::vector<std::string> texts = {
        "", std::string("\0abc", 4), "abc", std::string("12 \0 34\n", 8), "\"unclosed",
        "a\r\n\r\nb\r", "\"x\\", "/* open", "x //", std::string(3, '\n'), "\"@",
    };
    // The keyword of twelve zero bytes is longer than each of the texts, so comparing it must stop
    // at the end of the data.
    const std::vector<std::pair<aql_builtin_handler, std::vector<aql_value>>> calls = {
        {aql_builtin_get, {}},           {aql_builtin_parse_line, {}},
        {aql_builtin_relget, {integer(1)}}, {aql_parse_string, {}},
        {aql_builtin_parse_name, {}},    {aql_builtin_parse_number, {}},
        {aql_parse_comment, {}},         {aql_builtin_relget, {integer(-1)}},
        {aql_builtin_parse_keyword, {text(std::string(12, '\0'))}},
        {aql_builtin_parse_back_blanks, {}}, {aql_builtin_parse_move, {integer(1)}},
        {aql_builtin_get, {integer(maxInteger)}}, {aql_builtin_relget, {integer(maxInteger)}},
    };
    for (const std::string &data : texts) {
        openData(data);
        // Each round starts where the last one left the cursor, so the readers also meet positions
        // that none of them would reach from the start alone. Results and reports are not checked
        // here.
        for (int round = 0; round < 3; ++round)
            for (const auto &[handler, arguments] : calls) {
                call(handler, arguments);
                ASSERT_GE(cursor(), 0) << data;
                ASSERT_LE(cursor(), std::ptrdiff_t(data.size())) << data;
            }
    }
}

TEST_F(AqlStandardInput, AProgramReadsItsDataFile)
{
    const std::string data = (root / "points.dat").string();
    std::ofstream(data) << "point 12 30\nname \"two words\" // a note\n";
    // The bars in backquotes are written out as they stand and separate the results. The script
    // reads the two numbers, steps to the next line, tries for a comment before and after the
    // quoted text, goes back two lines and closes the data.
    const aql_run_result run = aql_run_program(
        "file \"" + data + "\" input "
        "if parse_keyword(\"point\") then [get() + get()] end `|` [line()] `|` "
        "[relget(1)] `|` [parse_comment()] `|` [parse_string()] `|` [parse_comment()] `|` "
        "[line()] `|` "
        "[relget(-2)] close() `|` [valid(line())]");
    // The 42 is 12 + 30. The first parse_comment is false, as a quoted text comes next, and leaves
    // that text to be read. The second passes the last line feed, so the line is 3 and relget(-2)
    // leads back to "point". After close, line has no valid value.
    EXPECT_EQ(run.output, "42|1|name|false|two words|true|3|point|false");
    EXPECT_EQ(run.messages, std::vector<int>{});
}

} // namespace
