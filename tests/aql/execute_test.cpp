/*
 * Runs whole programs and checks their printed output, message numbers and return codes. Simple
 * cases go through the tables of aql_expect_runs; those that read or write files use a fixture
 * with a temporary folder of its own. The debug prompt tests install scriptedReadLine in place of
 * the real line reader: it takes its lines from answers() and records what it was asked in
 * prompts(). Both lists and the hook are shared by the whole process, so a test fills the answers
 * before its run and puts the former hook back afterwards.
 */
#include "run_program.h"

#include "aql/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(AqlExecute, LoopsAndSelections)
{
    aql_expect_runs({
        {"for x in {1, 2, 3} separate by nl do [x] end", "1\n2\n3", {}},
        {"for x in {1, 2} do [x] end [valid(x)]", "12false", {}},
        {"x = 5 for x in {1, 2} do nl end [valid(x)]", "\n\nfalse", {}},
        {"for x in 5 do `body` end", "", {168}},
        {"for x in {} do `body` end `done`", "done", {}},
        {"i = 0 while i < 3 do [i] i = i + 1 end", "012", {}},
        {"while 1 do `x` end `after`", "after", {169}},
        {"if 1 < 2 then `yes` else `no` end", "yes", {}},
        {"if 1 > 2 then `yes` else `no` end", "no", {}},
        {"if 1 then nl end `after`", "after", {170}},
        {"switch 2 case 1: [10] case 2: [20] case 2: [30] otherwise: [40] end", "20", {}},
        {"switch 9 case 1: [10] otherwise: [40] end", "40", {}},
        {"switch {1} case {1}: [1] otherwise: [2] end `end`", "end", {}},
        {"switch 1.0 case 1: [1] otherwise: [2] end", "2", {}},
        {"switch \"a\" case \"b\": [1] case \"a\": [2] end", "2", {}},
        {"switch u case u: [1] otherwise: [2] end", "2", {}},
    });
}

// A count for sp that is zero, negative or real prints nothing and reports nothing. A positive
// width pads on the left, a negative one on the right. An undefined value reports 143 and still
// prints its asterisks.
TEST(AqlExecute, OutputStatements)
{
    aql_expect_runs({
        {"`a` sp 3 `b` sp -3 `c` sp 0 `d` sp 2.5 `e`", "a   b   cde", {}},
        {"[255;6;x] `|` [255;-6;x] `|`", "    ff|ff    |", {}},
        {"[3.14159265358979]", "3.141593", {}},
        {"[{1, \"a\", {2}}]", "{ 1, \"a\", { 2 } }", {}},
        {"[u]", "******************", {143}},
        {"x = \"abc\" [x;5]", "  abc", {}},
    });
}

TEST(AqlExecute, ReturnAtTopLevelEndsTheProgram)
{
    aql_expect_runs({{"`a` return `b`", "a", {}}, {"`a` return (1) `b`", "a", {}}});
}

TEST(AqlExecute, StopFlagEndsEveryListAfterItsStatement)
{
    aql_test_program test("i = 0 while true do i = i + 1 if i = 3 then x = 1 / 0 end end `after`");
    // With this set before the run, the division error at i = 3 raises the stop flag. The if, the
    // endless while and the program's own list all have to notice it, or the loop would never
    // finish; 173 then follows 158.
    test.interpreter.report.error_response = 1;
    const aql_run_result run = test.run();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.messages, (std::vector<int>{158, 173}));
    EXPECT_EQ(run.return_code, -1);
}

class AqlExecuteFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process number keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("aql_execute_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string &name) const { return (folder / name).string(); }
    // Returns an empty text for a missing file too, so it can't tell one from an empty file.
    std::string read(const std::string &name) const
    {
        std::ifstream in(path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(AqlExecuteFiles, OutputGoesToTheNamedFileAppendingOnItsSecondUse)
{
    const std::string f = "f = \"" + path("out.txt") + "\"\n";
    // Coming back to f within one program continues the file, so both lines are kept.
    aql_run_result run = aql_run_program(f + "`screen1` file f `one` nl file <screen> `screen2` "
                                             "file f `two` nl");
    EXPECT_EQ(run.output, "screen1screen2");
    EXPECT_EQ(read("out.txt"), "one\ntwo\n");
    EXPECT_TRUE(run.messages.empty());

    // The word overwrite drops the line written earlier in the same program.
    run = aql_run_program(f + "file f `one` nl file <screen> file f overwrite `two` nl");
    EXPECT_EQ(read("out.txt"), "two\n");

    // This is a new program, and append keeps what the run before it left in the file.
    run = aql_run_program(f + "file f append `three` nl");
    EXPECT_EQ(read("out.txt"), "two\nthree\n");
}

TEST_F(AqlExecuteFiles, UnwritableFilesAndNamesThatAreNoText)
{
    // Output falls back to the screen when the file can't be opened. For input, a name that is no
    // text reports 135 and then 134, the message a missing file gives by itself.
    aql_run_result run = aql_run_program("file \"" + path("no/such/dir/x") + "\" `text`");
    EXPECT_EQ(run.output, "text");
    EXPECT_EQ(run.messages, (std::vector<int>{133}));
    run = aql_run_program("file 5 input `text`");
    EXPECT_EQ(run.messages, (std::vector<int>{135, 134}));
    run = aql_run_program("file \"" + path("missing.dat") + "\" input");
    EXPECT_EQ(run.messages, (std::vector<int>{134}));
}

TEST_F(AqlExecuteFiles, DataLinesAreIndexedAsAsked)
{
    // One file lacks a final line feed and the other has one, which counts as starting a further,
    // empty line.
    std::ofstream(path("three.dat")) << "one\ntwo\nthree";
    std::ofstream(path("final.dat")) << "a\n";
    aql_test_program test("file \"" + path("three.dat") + "\" input");
    test.run();
    // The aql_data_ calls take no interpreter argument, so this one is entered for the rest of the
    // test.
    aql_entered entered(test.interpreter);
    ASSERT_NE(test.interpreter.current_input, nullptr);
    EXPECT_EQ(aql_data_cursor_line(), 1);
    // A successful call moves the cursor to the start of that line, forwards or backwards; lines
    // count from 1.
    EXPECT_TRUE(aql_data_line_start(3));
    EXPECT_EQ(std::string(test.interpreter.current_input->cursor), "three");
    EXPECT_EQ(aql_data_cursor_line(), 3);
    EXPECT_FALSE(aql_data_line_start(4));
    EXPECT_FALSE(aql_data_line_start(0));
    EXPECT_TRUE(aql_data_line_start(2));
    EXPECT_EQ(aql_data_cursor_line(), 2);

    const std::string name = path("final.dat");
    aql_open_data(test.interpreter, &name);
    EXPECT_TRUE(aql_data_line_start(2));   // the empty line after the final line feed
    EXPECT_FALSE(aql_data_line_start(3));
    // A null name closes the data, after which no line can be found and the cursor line is -1.
    aql_open_data(test.interpreter, nullptr);
    EXPECT_FALSE(aql_data_line_start(1));
    EXPECT_EQ(aql_data_cursor_line(), -1);
}

// ---- the debug prompt

std::vector<std::string> &answers()
{
    // The hook is a plain function without a context argument, so its script has to live in static
    // storage.
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> &prompts()
{
    static std::vector<std::string> shown;
    return shown;
}

int scriptedReadLine(const char *prompt, char *buffer)
{
    // Recorded ahead of the null check, so a call without a buffer leaves an entry as well.
    prompts().emplace_back(prompt);
    if (!buffer)
        return 0;
    std::string line;
    // When the script runs out, the answer is an empty line, as if return had been pressed.
    if (!answers().empty()) {
        line = answers().front();
        answers().erase(answers().begin());
    }
    std::snprintf(buffer, 1001, "%s", line.c_str());
    return int(line.size());
}

TEST(AqlDebugPrompt, AnswersRunLeaveOrQuit)
{
    const aql_read_line_hook previous = aql_set_read_line_hook(scriptedReadLine);
    // An empty answer runs one statement, g runs the rest without asking again, and q quits with
    // -1. After the unknown x the prompt returns, so that case needs an extra answer.
    const struct
    {
        std::vector<std::string> answers;
        std::string output;
        int returnCode;
    } cases[] = {
        {{"", "", ""}, "abc", 0},
        {{"g"}, "abc", 0},
        {{"", "q"}, "a", -1},
        {{"x", "", "", "", ""}, "abc", 0},
    };
    for (const auto &c : cases) {
        // Assigning the whole list discards answers the previous case didn't use.
        answers() = c.answers;
        aql_test_program test("`a` `b` `c`");
        test.interpreter.step_mode = true;
        test.interpreter.debug_prompt = "%l> ";
        const aql_run_result run = test.run();
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.return_code, c.returnCode);
        EXPECT_TRUE(run.messages.empty());   // no "aql quit or fault" after q
    }
    aql_set_read_line_hook(previous);
}

TEST(AqlDebugPrompt, ShowsTheValueOfAnExpression)
{
    const aql_read_line_hook previous = aql_set_read_line_hook(scriptedReadLine);
    // The first answer runs x = 21. "[x * 2]" shows 42 in the next prompt, and the unfinished "[x"
    // is refused; neither runs the waiting statement, so `a` is offered three times and printed
    // once. In the prompt, %l becomes the statement's text and %% a percent sign.
    answers() = {"", "[x * 2]", "", "[x", "", "g"};
    // The prompts gathered by earlier tests would otherwise stand in front.
    prompts().clear();
    aql_test_program test("x = 21\n`a`");
    test.interpreter.step_mode = true;
    test.interpreter.debug_prompt = "%l%%> ";
    const aql_run_result run = test.run();
    aql_set_read_line_hook(previous);
    EXPECT_EQ(run.output, "a");
    EXPECT_EQ(prompts(), (std::vector<std::string>{"x = 21%> ", "`a`%> ", "42 > ", "`a`%> ",
                                                  "unrecognised debug option > ", "`a`%> ", ""}));
}

} // namespace

namespace {

TEST_F(AqlExecuteFiles, VerboseModeNamesTheFilesItOpens)
{
    std::ofstream(path("in.dat")) << "x\n";
    // The flag outlives the test, so it is cleared again below.
    aql_verbose() = true;
    ::testing::internal::CaptureStdout();
    aql_run_program("file \"" + path("out.txt") + "\" file \"" + path("err.txt") +
                    "\" error_output file \"" + path("in.dat") + "\" input");
    // Capturing ends before the comparison, so a failure report still reaches the real output.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    aql_verbose() = false;
    EXPECT_EQ(printed, "---- writing output on file : " + path("out.txt") + "\n" +
                           "---- writing error messages on file : " + path("err.txt") + "\n" +
                           "---- loading data file " + path("in.dat") + " in memory\n");
}

} // namespace
