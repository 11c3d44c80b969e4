#pragma once

// Runs an aql program text in an interpreter of its own and collects what it wrote on the
// screen, the numbers of the messages it drew and its return code.

#include "aql/calls.h"
#include "aql/execute.h"
#include "aql/interpreter.h"
#include "aql/output.h"
#include "aql/parser.h"
#include "aql/program_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct aql_run_result
{
    std::string output;
    std::vector<int> messages;   // message numbers in the order shown
    int return_code = 0;
};

// One program: parse it, change the interpreter's settings if a test needs to, run it.
class aql_test_program
{
public:
    explicit aql_test_program(std::string program) : text(std::move(program))
    {
        interpreter.report.message = [this](const char *, std::string_view, int code) {
            result.messages.push_back(code & 0x3fff);
            return false;
        };
        interpreter.screen = [this](std::string_view line) { result.output += line; };
        aql_entered entered(interpreter);
        aql_parser parser = aql_make_parser(interpreter);
        parsed = aql_parse_text_block(parser, text.data(), interpreter.program->body,
                                      *interpreter.program);
    }

    // Runs the main program unless parsing failed; the pending output is written out.
    aql_run_result run()
    {
        if (parsed == 0) {
            aql_entered entered(interpreter);
            aql_screen_output &sink = aql_screen_sink();
            sink.set_channel(aql_output_line);
            sink.set_reports(&interpreter.report);
            aql_call_user_function(*interpreter.program, nullptr, 0, interpreter.scratch_result);
            sink.flush_to(sink.position());
            sink.set_channel(nullptr);
        }
        result.return_code = interpreter.report.return_code;
        return result;
    }

    std::string text;
    aql_interpreter interpreter;
    int parsed = 0;
    aql_run_result result;
};

inline aql_run_result aql_run_program(const std::string &program)
{
    return aql_test_program(program).run();
}

// A program with the output and the message numbers it should give.
struct aql_program_case
{
    std::string program;
    std::string output;
    std::vector<int> messages;
};

inline void aql_expect_runs(const std::vector<aql_program_case> &cases, int error_response = 0)
{
    for (const aql_program_case &c : cases) {
        aql_test_program test(c.program);
        test.interpreter.report.error_response = error_response;
        const aql_run_result run = test.run();
        EXPECT_EQ(run.output, c.output) << c.program;
        EXPECT_EQ(run.messages, c.messages) << c.program;
    }
}
