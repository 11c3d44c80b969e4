/*
 * Checks how an error number becomes a text and a code, how a report reaches the sink, and what it
 * does to the return code and the stop flag. The fixture's sink records every report, so the tests
 * drive the reporters on one state and then compare the records with that state. Dispatch over
 * several definitions holds reports back until it is known whether any definition accepts the
 * call. Syntax errors also print the source lines around them and move the caller's cursor on,
 * which is tested at ordinary positions, at the ends of texts and on broken input.
 */
#include "aql/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

namespace {

// The position stays a pointer, so tests can check that it is the exact address in the program
// text; the message is copied because the view need not outlast the sink call.
struct Shown
{
    const char *position;
    std::string text;
    int code;
};

// A report state whose sink records what it is shown and answers `repeat`.
class ReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        state.message = [this](const char *position, std::string_view text, int code) {
            shown.push_back({position, std::string(text), code});
            return repeat;
        };
    }

    // Turns recorded codes back into catalogue numbers by taking off the default severity: 98315 -
    // 98304 = 11. A report made with another severity would come out wrong.
    std::vector<int> shownNumbers() const
    {
        std::vector<int> numbers;
        for (const Shown &s : shown)
            numbers.push_back(s.code - aql_message_code(0));
        return numbers;
    }

    aql_report_state state;
    std::vector<Shown> shown;
    // Read at each report, so a test can change the sink's answer between two of them.
    bool repeat = false;
};

TEST(AqlErrorCatalogue, NumbersHaveTheirTextsIncludingThoseDefinedBesideTheCatalogue)
{
    struct Case
    {
        int number;
        std::string_view text;
    };
    // Texts come back as stored, with %s not filled in. Unassigned numbers, the negative one
    // included, give an empty text instead of failing.
    const Case cases[] = {
        {2, "aql program interrupted - please finish current command"},
        {11, "invalid argument to sqrt"},
        {38, "bad argument(s) to  break"},
        {74, "file could not be opened"},
        {110, "function declared twice"},
        {136, "unrecognised function called"},
        {138, "output buffer overflow - line too long\n"},
        {154, "operands to '*' have wrong type %s"},
        {155, "operands to '*' are not compatible %s"},
        {156, "operands to '**' have wrong type %s"},
        {159, "operands to '/' have wrong type %s"},
        {181, "left side of assignment is invalid or cannot be modified. "},
        {194, "wrong arguments to putenv"},
        {196, "%s : not allowed in a restricted run"},
        {197, "file %s may not be written in a restricted run"},
        {1092, "argument of the wrong type :%s"},
        {1095, "spline degree outside 1 to 3 :%s"},
        // numbers nobody reports
        {0, ""}, {1, ""}, {3, ""}, {125, ""}, {192, ""}, {198, ""}, {1090, ""}, {1096, ""},
        {-1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aql_error_text(c.number), c.text) << c.number;
}

TEST(AqlErrorCatalogue, CodeIsNumberPlusSeverityTimes16384)
{
    // The default severity is 6, as 6 * 16384 + 11 = 98315. Severity 0 leaves the bare number, and
    // severity 1 gives 16384 + 11 = 16395.
    EXPECT_EQ(aql_message_code(11), 98315);
    EXPECT_EQ(aql_message_code(136), 98440);
    EXPECT_EQ(aql_message_code(11, 0), 11);
    EXPECT_EQ(aql_message_code(11, 1), 16395);
}

TEST_F(ReportTest, RuntimeReportIsShownAtTheCurrentPositionWithItsCode)
{
    const char program[] = "x = sqrt(-1)";
    state.current_position = program + 4;
    aql_runtime_error(state, 11);
    aql_runtime_error_operand(state, 144, ":  real & string ");

    ASSERT_EQ(shown.size(), 2u);
    // Compares addresses, not characters: the report must point into the program text at "sqrt".
    EXPECT_EQ(shown[0].position, program + 4);
    EXPECT_EQ(shown[0].code, 98315);
    EXPECT_EQ(shown[0].text, "aql error 11: invalid argument to sqrt");
    EXPECT_EQ(shown[1].text, "aql error 144: comparing incompatible types :  real & string ");
    EXPECT_EQ(state.return_code, -1);
    // Two errors set the return code, but the program is not told to stop, because error_response
    // is still at its default.
    EXPECT_EQ(state.stop, 0);
}

TEST_F(ReportTest, EachReporterSetsTheReturnCodeByItsOwnRule)
{
    enum Reporter { runtime, type, syntax, text };
    struct Case
    {
        Reporter reporter;
        int before;
        int after;
    };
    // A runtime or type error lowers the code to -1 and a syntax error lowers it to -2; a code
    // that is already lower stays, so the gravest outcome survives later reports. A plain text
    // raises 0 to 1 and leaves any other value alone.
    const Case cases[] = {
        {runtime, 0, -1}, {runtime, 7, -1},  {runtime, -1, -1}, {runtime, -2, -2}, {runtime, -3, -3},
        {type, 0, -1},    {type, -2, -2},
        {syntax, 0, -2},  {syntax, 7, -2},   {syntax, -1, -2},  {syntax, -2, -2},  {syntax, -3, -3},
        {text, 0, 1},     {text, 7, 7},      {text, -1, -1},    {text, -2, -2},
    };
    const std::string_view program = "a = )\n";
    state.source = program;
    state.parsing_expression_text = true; // no context on the console
    for (const Case &c : cases) {
        state.return_code = c.before;
        // Set anew in each round because aql_parse_error moves the cursor it is given.
        const char *cursor = program.data() + 4;
        switch (c.reporter) {
        case runtime: aql_runtime_error(state, 11); break;
        case type: aql_type_error(state, 152, 4, 2); break;
        // The function answers -2 even in the row where the stored return code stays at -3.
        case syntax: EXPECT_EQ(aql_parse_error(state, 126, cursor), -2); break;
        case text: aql_report_text(state, "done", 5); break;
        }
        EXPECT_EQ(state.return_code, c.after) << "reporter " << c.reporter << " from " << c.before;
    }
}

TEST_F(ReportTest, ErrorResponseStopDecidesWhetherAReportStopsTheProgram)
{
    for (int response : {0, 1}) {
        for (int reporter = 0; reporter < 3; ++reporter) {
            state.error_response = response;
            // Reset before each report; otherwise a flag set by one reporter would hide that the
            // next one does not set it.
            state.stop = 0;
            if (reporter == 0)
                aql_runtime_error(state, 27);
            else if (reporter == 1)
                aql_type_error(state, 149, 16);
            else
                aql_report_text(state, "warning", 17);
            EXPECT_EQ(state.stop, response) << "reporter " << reporter;
        }
    }
    // Two responses times three reporters: the stop flag has no influence on whether a report is
    // shown.
    EXPECT_EQ(shown.size(), 6u);
}

TEST(AqlTypeOperandText, NamesTheTypesOfOneOrTwoOperands)
{
    struct Case
    {
        std::uint16_t left;
        // No value means that there is a single operand, while 0 means a second operand of invalid
        // type; the texts differ accordingly.
        std::optional<std::uint16_t> right;
        std::string_view text;
    };
    // Codes are single bits, so 3 is no type even though 1 and 2 are, and it reads as invalid. The
    // form for two operands ends in a blank, the form for one does not.
    const Case cases[] = {
        {0, std::nullopt, ":  invalid"},
        {1, 4, ":  real & string "},
        {2, 64, ":  integer & boolean "},
        {8, 32, ":  object & date "},
        {16, 128, ":  group & function "},
        {256, 512, ":  reference & method "},
        {512, 0, ":  method & invalid "},
        {3, 1024, ":  invalid & invalid "}, // not a type code
    };
    for (const Case &c : cases)
        EXPECT_EQ(aql_type_operand_text(c.left, c.right), c.text) << c.left;
}

TEST_F(ReportTest, TypeReportCarriesTheOperandTypes)
{
    aql_type_error(state, 153, 4, 16);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "aql error 153: operands to '+' are not compatible :  string & group ");
}

// What one definition of a function does when it is called.
enum class Answer { accept, reject11, reject27, rejectText, rejectTwelveTimes };

// One call offered to a list of definitions, with the outcome the dispatcher must produce. `tried`
// counts the definitions that ran, which shows whether it stopped at the first one that accepted.
struct DispatchCase
{
    const char *name;
    std::vector<Answer> definitions;
    bool accepted;
    std::size_t tried;
    std::vector<int> shown; // message numbers (codes less 98304) in the order shown
    int returnCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// bytes.
void PrintTo(const DispatchCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the recording sink of ReportTest with the case parameter, so each case starts with a fresh
// state and an empty record.
class CallTraceTest : public ReportTest, public testing::WithParamInterface<DispatchCase>
{
};

TEST_P(CallTraceTest, OnlyACallThatNoDefinitionAcceptsShowsItsErrors)
{
    const DispatchCase &c = GetParam();
    std::vector<int> called;
    std::vector<std::function<void()>> definitions;
    for (std::size_t i = 0; i < c.definitions.size(); ++i) {
        // The index and the answer are captured by value, because the loop moves on before the
        // definitions run; `called` is captured by reference so that the calls are counted
        // outside.
        definitions.push_back([this, &called, i, answer = c.definitions[i]] {
            called.push_back(static_cast<int>(i));
            switch (answer) {
            case Answer::accept: break;
            case Answer::reject11: aql_runtime_error(state, 11); break;
            case Answer::reject27: aql_runtime_error(state, 27); break;
            case Answer::rejectText: aql_report_text(state, "refused", aql_message_code(50)); break;
            case Answer::rejectTwelveTimes:
                for (int n = 1; n <= 12; ++n)
                    aql_runtime_error(state, n);
                break;
            }
        });
    }
    // Stands for a call already in progress. Dispatch replaces these two fields while it runs and
    // must restore them, which is checked below.
    state.current_function_name = "outer";
    state.current_definitions = 1;

    EXPECT_EQ(aql_try_definitions(state, "f", definitions), c.accepted);

    EXPECT_EQ(shownNumbers(), c.shown);
    EXPECT_EQ(state.return_code, c.returnCode);
    // Held reports must be gone after the dispatch, shown or dropped; any left over would turn up
    // in the next one.
    EXPECT_EQ(state.call_trace.next, 0u);
    EXPECT_EQ(state.current_function_name, "outer");
    EXPECT_EQ(state.current_definitions, 1u);
    EXPECT_EQ(called.size(), c.tried);
}

// A lone definition counts as accepting even when it reports, since nothing else could be tried.
// When a later definition accepts, the earlier report vanishes and the return code is 0, as if it
// had not been made. An empty list produces the unknown-function error 136 from the dispatcher
// itself.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, CallTraceTest,
    testing::Values(
        // a single definition's report is shown at once and holds nothing back
        DispatchCase{"OneRejectingDefinitionShowsAtOnce", {Answer::reject11}, true, 1, {11}, -1},
        DispatchCase{"FirstRejectsSecondAccepts", {Answer::reject11, Answer::accept}, true, 2, {}, 0},
        DispatchCase{"FirstAcceptsSecondIsNotTried", {Answer::accept, Answer::reject11}, true, 1, {}, 0},
        DispatchCase{"BothRejectInAttemptOrder", {Answer::reject27, Answer::reject11}, false, 2, {27, 11}, -1},
        DispatchCase{"NoDefinition", {}, false, 0, {136}, -1},
        DispatchCase{"HeldTextIsShownAgainWithItsCode", {Answer::rejectText, Answer::reject11}, false, 2, {50, 11}, -1},
        // 8 reports fill the trace, the rest overwrite its last entry, which the second
        // definition's rejection overwrites again: still no definition accepted.
        DispatchCase{"FullTraceKeepsTheFirstReportsAndTheLast",
                     {Answer::rejectTwelveTimes, Answer::reject27}, false, 2,
                     {1, 2, 3, 4, 5, 6, 7, 8, 27}, -1}),
    [](const testing::TestParamInfo<DispatchCase> &info) { return info.param.name; });

TEST_F(ReportTest, NestedDispatchFailingInsideADefinitionDoesNotRejectTheOuterCall)
{
    // Both inner definitions refuse, so the inner dispatch fails and shows 11 and 27 even though
    // it runs inside an attempt of the outer one.
    std::function<void()> innerRejects[] = {[this] { aql_runtime_error(state, 11); },
                                             [this] { aql_runtime_error(state, 27); }};
    std::function<void()> outer[] = {
        [&] { aql_try_definitions(state, "inner", innerRejects); },
        [this] { aql_runtime_error(state, 29); },
    };

    // The outer call's first definition made no report of its own, so it counts as accepted and
    // the definition that would report 29 is not run.
    EXPECT_TRUE(aql_try_definitions(state, "outer", outer));
    EXPECT_EQ(shownNumbers(), (std::vector<int>{11, 27}));
}

TEST_F(ReportTest, SyntaxErrorShowsItsContextAndResumesOnTheNextLine)
{
    const std::string_view program = "a = 1\nb = )\n \t c = 3\n";
    state.source = program;
    const char *cursor = program.data() + program.find(')');

    // The context lines are printed to standard error and do not pass through the sink, so they
    // need a capture of their own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(aql_parse_error(state, 126, cursor), -2);
    std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, program.data() + program.find(')'));
    EXPECT_EQ(shown[0].code, aql_message_code(126));
    // The @ replaces the last non-blank character before the error, here the equals sign in front
    // of the parenthesis, and the context includes the line before.
    EXPECT_EQ(printed, "aql error 126: invalid right operand in expression\n"
                       " > a = 1\n > b @ )\n >  \t c = 3\n\n");
    // Parsing resumes at the next line's first non-blank character, past the blank, tab and blank
    // that precede the c.
    EXPECT_EQ(cursor, program.data() + program.find('c'));
    EXPECT_EQ(state.return_code, -2);
}

TEST_F(ReportTest, SyntaxErrorShowsNoContextForARepeatOrAnExpressionText)
{
    const std::string_view program = "1 +";
    state.source = program;
    for (bool expression : {false, true}) {
        // Each round has one reason to leave the context out: first the sink calls the report a
        // repeat, then the text is a lone expression.
        repeat = !expression;
        state.parsing_expression_text = expression;
        const char *cursor = program.data() + program.size();
        testing::internal::CaptureStderr();
        aql_parse_error(state, 126, cursor);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(cursor, program.data() + program.size()); // no line feed: the text's end
    }
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ReportTest, ParseWarningAnswersTheSinksRepeatAndLeavesTheReturnCode)
{
    const char text[] = "sort by name";
    // The warning carries an extra text, which is put into its message; the call below passes
    // none. The return value is the sink's answer, unlike aql_parse_error, which answered -2.
    EXPECT_FALSE(aql_parse_message(state, 186, "name", text + 8));
    repeat = true;
    EXPECT_TRUE(aql_parse_message(state, 187, std::nullopt, text));

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].position, text + 8);
    EXPECT_EQ(shown[0].text, "aql error 186: warning : constant sort clause : probably an old "
                             "fashioned construct - use .name instead");
    EXPECT_EQ(shown[1].text, "aql error 187: select statement : 'from' keyword expected");
    // Neither message touches the return code, so a program that was merely warned about can still
    // run.
    EXPECT_EQ(state.return_code, 0);
}

TEST(AqlSyntaxContext, ShowsUpToFiveLinesFromTheLineBeforeWithTheErrorMarked)
{
    struct Case
    {
        std::string_view text;
        std::size_t position;
        std::string_view context;
    };
    // In the first row the error is at the b of line two, yet the mark lands on the + that ends
    // line one, the last non-blank character before it. In the third row each line takes three
    // bytes, so offset 11 is the end of l4, and the mark replaces the 4. With nothing in front, as
    // at offset 0 of "?x", the mark takes the place of the first character.
    const Case cases[] = {
        // the first line: the mark replaces the last non-blank character before the error
        {"a = 1 +\nb = 2\n", 8, " > a = 1 @\n > b = 2"},
        {"?x\n", 0, " > @x"},
        // the line before, the error's line and three more
        {"l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\n", 11, " > l3\n > l@\n > l5\n > l6\n > l7"},
        // at the end of the text the mark follows the last character
        {"x = (", 5, " > x = (@"},
        {"x = (\n", 6, " > x = (\n > @"},
        {"", 0, " > @"},
        // a position beyond the text is its end
        {"ab", 9, " > ab@"},
        // the text ends at a zero byte
        {std::string_view("a\nb = \0c\nd\n", 11), 4, " > a\n > @ = "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(aql_syntax_context(c.text, c.position), c.context) << c.text;
}

TEST_F(ReportTest, SyntaxErrorAtAnyPositionStaysInsideTheTextAndResumesAtALineStart)
{
    const std::string_view texts[] = {
        "", "\n", "\n\n\n", "x", "  \t\r\n", "a\nb\n\xff\x80 c\n",
        std::string_view("a = \0 b\n\0", 10), "1\n2\n3\n4\n5\n6\n7",
    };
    for (std::string_view text : texts) {
        // a copy of exactly the text's bytes, so that a read past its end is caught
        std::vector<char> bytes(text.begin(), text.end());
        std::string_view source(bytes.data(), bytes.size());
        state.source = source;
        // With the expression flag off the context is built as well, so that its reading of the
        // text is tested too.
        state.parsing_expression_text = false;
        // Runs one step past the end. The context function accepts such an offset, but the cursor
        // below is limited to the end, as a pointer further out would not be valid.
        for (std::size_t position = 0; position <= source.size() + 1; ++position) {
            EXPECT_EQ(aql_syntax_context(source, position).substr(0, 3), " > ");
            const char *cursor = source.data() + std::min(position, source.size());
            testing::internal::CaptureStdout();
            aql_parse_error(state, 100, cursor);
            testing::internal::GetCapturedStdout();
            std::size_t resumed = static_cast<std::size_t>(cursor - source.data());
            // Must stop the test when it fails, since substr below would throw for an offset past
            // the end.
            ASSERT_LE(resumed, source.size());
            // The cursor either reached the end of the text or has passed at least one line feed,
            // so a parser that goes on from there leaves the faulty line behind.
            EXPECT_TRUE(resumed == source.size() || source.substr(0, resumed).find('\n') != std::string_view::npos)
                << "position " << position;
        }
    }
}

TEST(AqlSyntaxContext, StaysWithinAThousandBytesOnAHugeLine)
{
    const std::string line(100000, 'a');
    std::string context = aql_syntax_context(line, line.size());
    // The limit applies to the whole context, so one overlong line cannot flood the output; what
    // remains still begins with the usual line prefix and some of the text.
    EXPECT_LE(context.size(), 1000u);
    EXPECT_EQ(context.substr(0, 6), " > aaa");
}

} // namespace
