/*
 * Tests programs in two ways: as a child process started through a shell, judged by its output,
 * error text and exit status, and as aql_runner objects inside the test process. The fixture gives
 * each test a folder for its program files and removes it afterwards. The in-process tests depend
 * on which interpreter is current and on which message hook is set, so they put both back before
 * they end. The callback test at the end collects its events in a list outside the fixture.
 */
#include "aql/registries.h"
#include "aql/runner.h"
#include "aql/system.h"

#include "value_makers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AqlRunner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart; tests within one
        // process reuse the name, which works because TearDown removes the folder.
        folder = fs::temp_directory_path() / ("aql_runner_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the full path for use in a command or a runner. An existing file is replaced, so a
    // table of cases can reuse one name.
    std::string write(const std::string &name, const std::string &text)
    {
        const fs::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a tool or runner opens the file.
        std::ofstream(path) << text;
        return path.string();
    }

    struct outcome
    {
        std::string output;
        std::string errors;
        int status = -1;
    };

    // Runs tolvix-aql on the program with the arguments, as a user would from a shell.
    outcome run_tool(const std::string &program, const std::string &arguments = "")
    {
        // popen hands back only standard output, so the error text goes through a file that is
        // read after the tool has ended.
        const std::string errors = (folder / "stderr").string();
        // The program path is quoted but the arguments are not: the shell splits "one two" into
        // two arguments.
        const std::string command = std::string(TOLVIX_AQL) + " '" + program + "' " + arguments +
                                    " 2>'" + errors + "'";
        outcome result;
        std::FILE *pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        // Reads until fread returns 0, the end of the output; appending by count keeps zero bytes.
        for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            result.output.append(buffer.data(), n);
        // pclose waits for the shell and gives a wait status, which has to be decoded; a shell
        // ended by a signal gives -1.
        const int status = pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errors);
        result.errors.assign(std::istreambuf_iterator<char>(in), {});
        return result;
    }

    fs::path folder;
};

// An exit status keeps eight bits, so -1, -2 and -3 would arrive as 255, 254 and 253. The program
// that cannot be parsed must print nothing, not even the `before` ahead of its mistake.
TEST_F(AqlRunner, TheToolRunsAProgramWithItsOutputAndReturnCode)
{
    // The command changes no folder, so the include has to find this file beside the including
    // program.
    write("lib.aql", "function fib(n) if n < 2 then return (n) end return (fib(n - 1) + fib(n - 2)) end\n");
    const struct
    {
        const char *program;   // null: no such file
        const char *arguments;
        const char *output;
        int status;
    } cases[] = {
        {"`Hello` nl [1 + 2] nl", "", "Hello\n3\n", 0},
        {"include !lib.aql\n[fib(15)] nl", "", "610\n", 0},
        {"[aql_arg_1] `-` [aql_arg_2] nl", "one two", "one-two\n", 0},
        {"x = 1 + \"a\"\n`after` nl", "", "after\n", 255},
        {"`before` nl x = )\n", "", "", 254},
        {nullptr, "", "", 253},
    };
    for (const auto &c : cases) {
        const std::string program =
            c.program ? write("main.aql", c.program) : (folder / "none.aql").string();
        const outcome result = run_tool(program, c.arguments);
        SCOPED_TRACE(c.program ? c.program : "missing");
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.status, c.status);
        // A missing program shows only in the status 253; the statuses 255 and 254 must come with
        // an error text.
        EXPECT_EQ(result.errors.empty(), c.status == 0 || c.status == 253) << result.errors;
    }
}

TEST_F(AqlRunner, WithVerboseOnARunEndsWithItsFileAndReturnCode)
{
    const std::string program = write("talk.aql", "verbose(true)\nreturn_code(3)\n");
    const outcome result = run_tool(program);
    // The code set by return_code becomes the exit status of the process.
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.output.find("---- aql exit " + program + " - return code = 3\n"),
              std::string::npos)
        << result.output;
}

TEST_F(AqlRunner, AFileStatementSendsTheOutputToItsFile)
{
    // Text written before `file <screen>` must land in the file and only the text after it on the
    // screen. The file is read once the tool has ended.
    const std::string file = (folder / "out.txt").string();
    const outcome result =
        run_tool(write("f.aql", "file \"" + file + "\" `to file` nl file <screen> `done` nl"));
    EXPECT_EQ(result.output, "done\n");
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "to file\n");
}

TEST_F(AqlRunner, AnInterruptStopsTheProgramAfterItsCurrentStatement)
{
    // The program tells that it runs by writing a file itself, inside the function it spins in;
    // the interrupt comes after that, so a slow start on a busy machine cannot let it arrive
    // before the program takes interrupts or before the call is entered. (A child program would
    // not do: while system() waits for it, the caller ignores interrupts, and one sent then is
    // lost.)
    const std::string started = (folder / "started").string();
    // The endless loop sits in a function, so the stop has two call levels to leave.
    const std::string program =
        write("loop.aql", "function spin()\n"
                          "  file \"" + started + "\" `running` nl file <screen>\n"
                          "  while true do x = 1 end\n"
                          "end\n"
                          "spin()\n");
    const std::string errors = (folder / "stderr").string();
    // The shell starts the tool in the background, polls for the file and then sends the
    // interrupt. Polling ends after 1200 waits of 0.05 s, about a minute, even if the file never
    // appears. A shell without job control starts background commands with SIGINT ignored, so the
    // tool has to install a handler of its own.
    const std::string command = std::string(TOLVIX_AQL) + " '" + program + "' 2>'" + errors +
                                "' & p=$!; n=0; while [ ! -e '" + started +
                                "' ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done;"
                                " kill -INT $p; wait $p";
    // `wait $p` is the last command, so the shell's exit status is that of the tool.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    std::ifstream in(errors);
    const std::string shown((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(shown.find("aql error 2:"), std::string::npos) << shown;
    // One 173 for each call level the stop unwinds: spin and the main program.
    std::size_t count = 0;
    for (std::size_t at = shown.find("aql error 173:"); at != std::string::npos;
         at = shown.find("aql error 173:", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << shown;
}

TEST_F(AqlRunner, AProgramThatDoublesATextWithoutEndIsStopped)
{
    // The text has 2^n characters after n turns, over a thousand million after 30, so a limit on
    // its length is reached quickly.
    const outcome result = run_tool(write("grow.aql", "s = \"x\"\nwhile true do s = s + s end\n`never`"));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 255);
    EXPECT_NE(result.errors.find("aql error 195:"), std::string::npos) << result.errors;
}

TEST_F(AqlRunner, AProgramObjectAnswersItsFunctionsAsValues)
{
    aql_register_builtin_tables();
    // The runner is declared before the values that point to it, so it is destroyed after them. It
    // is never run here: the attribute must be found without that.
    aql_runner runner(write("lib.aql", "function twice(x) return (x * 2) end\n"));
    aql_value program;
    program.set_object(&aql_runner_type(), &runner);
    aql_value twice;
    aql_get_attribute(&aql_runner_type(), program, "twice", twice);
    ASSERT_TRUE(twice.is(aql_type::function));
    aql_value argument;
    argument.set_integer(21);
    // A null pointer ends the argument list; there is no separate count.
    aql_value *arguments[] = {&argument, nullptr};
    aql_value result;
    EXPECT_EQ(runner.call_function_value(twice, result, arguments), 0);
    EXPECT_EQ(result.integer(), 42);

    aql_value missing;
    aql_get_attribute(&aql_runner_type(), program, "nothing", missing);
    EXPECT_TRUE(missing.is(aql_type::invalid));
}

TEST_F(AqlRunner, TheBuiltinAqlRunsAnotherProgramWithItsArguments)
{
    // The first argument value is the name as the caller wrote it, "!" included, and the list
    // holds the further arguments with strings in quotes.
    write("inner.aql", "[aql_arg_0] nl [aql_argument_list] nl return_code(7)\n");
    write("broken.aql", "if then\n");
    const outcome result = run_tool(write("outer.aql", "`before` nl\n"
                                                       "r = aql(\"!inner.aql\", 5, \"x\")\n"
                                                       "[r] nl\n"
                                                       "[aql(\"!broken.aql\")] nl\n"
                                                       "[aql(\"!missing.aql\")] nl\n"
                                                       "aql(5)\n"));
    // The caller's output comes first; the return codes come back.
    EXPECT_EQ(result.output, "before\n!inner.aql\n{ 5, \"x\" }\n7\n-2\n-3\n");
    EXPECT_NE(result.errors.find("aql error 31:"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("aql error 32:"), std::string::npos) << result.errors;
    // The 7 of the inner program is only a value to the outer one, which ends with a status of its
    // own.
    EXPECT_EQ(result.status, 255);
}

// Each level prints what its nested run answered: the innermost -1, every other the 1 that the
// level below it returned.
TEST_F(AqlRunner, AProgramThatRunsItselfIsStoppedAtTheNestingLimit)
{
    const outcome result =
        run_tool(write("self.aql", "r = aql(\"!self.aql\") [r] nl return_code(1)\n"));
    // The refused call prints first, because each level writes its line after its nested run has
    // returned. The loop adds 63 lines, 64 in all: one for each run that started, while the next
    // start is refused.
    std::string expected = "-1\n";
    for (int level = 1; level < 64; ++level)
        expected += "1\n";
    EXPECT_EQ(result.output, expected);
    EXPECT_NE(result.errors.find("aql error 191:"), std::string::npos) << result.errors;
    EXPECT_EQ(result.status, 1);
}

// The runner of a program object made by a host; a runner that is running is not deleted.
TEST_F(AqlRunner, DeleteAqlDestroysTheRunnerOfAProgramObjectOnce)
{
    aql_register_builtin_tables();
    aql_value program;
    // The test never deletes this runner itself; delete_aql, called through drop, has to.
    program.set_object(&aql_runner_type(), new aql_runner(write("lib.aql", "x = 1\n")));
    aql_runner caller(write("caller.aql", "function drop(p) delete_aql(p) end\n"));
    aql_value *arguments[] = {&program, nullptr};
    aql_value result;

    ASSERT_EQ(caller.call_function("drop", result, arguments), 0);
    EXPECT_EQ(caller.interpreter().report.return_code, 0);
    // The cleared pointer marks the runner as gone, so the second drop must end with -1 and not
    // delete again. call_function still answers 0: the refusal shows only in the return code.
    EXPECT_EQ(program.object()->data, nullptr);
    EXPECT_EQ(caller.call_function("drop", result, arguments), 0);
    EXPECT_EQ(caller.interpreter().report.return_code, -1);

    // Without this reset the -1 of the call before would satisfy the last check by itself.
    caller.interpreter().report.return_code = 0;
    aql_value self;
    self.set_object(&aql_runner_type(), &caller);
    aql_value *own[] = {&self, nullptr};
    EXPECT_EQ(caller.call_function("drop", result, own), 0);
    EXPECT_EQ(caller.interpreter().report.return_code, -1);
}

TEST_F(AqlRunner, ExpressionsEvaluateInTheCurrentInterpreterElseInTheRunners)
{
    aql_runner runner(write("x4.aql", "x = 4\n"));
    // The run gives x the value 4, which the expressions below read: 4 * 2 = 8 and 4 + 1 = 5.
    ASSERT_EQ(runner.run(aql_word_group(0, nullptr)), 0);
    aql_value result;
    EXPECT_EQ(aql_evaluate("x * 2", result, &runner, false, false, false), 0);
    EXPECT_EQ(result.integer(), 8);
    const aql_node *tree = runner.parse_expression("x + 1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(runner.evaluate_expression(tree, result), 0);
    EXPECT_EQ(result.integer(), 5);
    {
        aql_runner other(write("x1.aql", "x = 1\n"));
        ASSERT_EQ(other.run(aql_word_group(0, nullptr)), 0);
        const aql_entered entered(other.interpreter());
        // The entered interpreter wins over the runner passed in: its x is 1, so the answer is 2,
        // where the runner's x would give 8.
        EXPECT_EQ(aql_evaluate("x * 2", result, &runner, false, false, false), 0);
        EXPECT_EQ(result.integer(), 2);
    }

    // A host that made the program current evaluates in its variables without naming it.
    aql_interpreter *before = runner.make_current();
    EXPECT_EQ(aql_current_runner(), &runner);
    EXPECT_EQ(aql_evaluate("x + 10", result, nullptr, false, false, false), 0);
    EXPECT_EQ(result.integer(), 14);
    // make_current has no scope that undoes it, so the interpreter it returned must be set again
    // by hand.
    aql_set_current_interpreter(before);
    EXPECT_EQ(aql_current_interpreter(), before);

    heardMessages.clear();
    const aql_message_hook previous = aql_set_message_hook(hearMessage);
    // With no runner named and the earlier interpreter back, the call must fail with -1 and a
    // diagnostic.
    EXPECT_EQ(aql_evaluate("1", result, nullptr, false, false, false), -1);
    aql_set_message_hook(previous);
    EXPECT_EQ(heardMessages,
              std::vector<std::string>{"wrong version of aql_evaluate expression called - see aql.h"});
}

TEST_F(AqlRunner, AMessageShownOnceIsShownAgainAfterTheListIsForgotten)
{
    aql_runner runner(write("fails.aql", "function f() x = 1 / 0 end\n"));
    aql_value result;
    aql_value *none[] = {nullptr};
    heardMessages.clear();
    const aql_message_hook previous = aql_set_message_hook(hearMessage);
    runner.call_function("f", result, none);
    runner.call_function("f", result, none);
    EXPECT_EQ(heardMessages.size(), 1u);
    aql_forget_reported();   // no interpreter current: nothing is forgotten
    runner.call_function("f", result, none);
    EXPECT_EQ(heardMessages.size(), 1u);
    {
        // Forgetting works on the current interpreter, so the runner's has to be entered for this
        // one call; then the same error is heard a second time.
        const aql_entered entered(runner.interpreter());
        aql_forget_reported();
    }
    runner.call_function("f", result, none);
    aql_set_message_hook(previous);
    EXPECT_EQ(heardMessages.size(), 2u);
}

std::vector<std::string> &events()
{
    static std::vector<std::string> list;
    return list;
}

aql_runner *outerRunner = nullptr;

void record(int event, aql_runner *runner, aql_runner *parent, std::int32_t *user_word)
{
    // Null is tested first: while outerRunner is still null, a runner without a parent would
    // otherwise count as nested. The word passed in must be the runner's own user_word.
    events().push_back(std::to_string(event) + (parent == nullptr ? " top" : parent == outerRunner ? " nested" : " other") +
                       (user_word == &runner->user_word ? "" : " wrong word"));
}

TEST_F(AqlRunner, TheCallbackSeesCreationAndDestructionWithTheParent)
{
    events().clear();
    const std::string inner = write("inner.aql", "x = 1\n");
    {
        aql_runner runner(write("outer.aql", "x = 2\n"), record);
        // Set only after the constructor has returned, so the outer runner's creation event is
        // recorded while this is still null.
        outerRunner = &runner;
        EXPECT_EQ(runner.run(aql_word_group(0, nullptr)), 0);
        {
            aql_interpreter &outer = runner.interpreter();
            const aql_entered entered(outer);
            aql_runner nested(inner, record);
            EXPECT_EQ(aql_current_interpreter(), &outer);
        }
    }
    // Creation names the parent, but destruction does not: the nested runner goes first and is
    // reported as "2 top", like the outer one after it.
    EXPECT_EQ(events(), (std::vector<std::string>{"1 top", "1 nested", "2 top", "2 top"}));
}

} // namespace
