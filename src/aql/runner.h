#pragma once

#include "aql/expressions.h"
#include "aql/interpreter.h"
#include "aql/values.h"

#include <cstdint>
#include <memory>
#include <string>

// How a host runs aql: a runner owns the interpreter of one program file, runs it with an
// argument group and tells the host through its callback when it is made (event 1, with the
// runner that was running then as parent) and destroyed (event 2). Nested programs run through
// the run hook, which makes a runner of their own.

class aql_runner;
using aql_runner_callback = void (*)(int event, aql_runner *runner, aql_runner *parent,
                                     std::int32_t *user_word);

class aql_runner
{
public:
    aql_runner(const std::string &program_file, aql_runner_callback callback = nullptr);
    ~aql_runner();
    aql_runner(const aql_runner &) = delete;
    aql_runner &operator=(const aql_runner &) = delete;

    // Runs the program with the group as its arguments; answers the return code: 0, -1 after a
    // runtime error, -2 or -3 when the program could not be loaded, or what it set itself.
    int run(const aql_value &arguments);
    // Runs with a group of the words as strings.
    int run_args(int count, const char *const *words);

    // Expressions in the program's variables and functions (see expressions.h).
    const aql_node *parse_expression(const char *text, const aql_expression_options &options = {});
    int evaluate_expression(const aql_node *tree, aql_value &result,
                            const aql_expression_options &options = {});
    int evaluate_text(const char *text, aql_value &result,
                      const aql_expression_options &options = {});

    // Calls a user function of the program by name, or a function value, with at most 10
    // values (the list ends with null). Answers 0, or -1 when there is no such function.
    int call_function(const char *name, aql_value &result, aql_value *const *values);
    int call_function_value(const aql_value &function, aql_value &result,
                            aql_value *const *values);

    // Makes the program's interpreter current, for a host that works in its variables between
    // calls; answers the interpreter that was current, which the host makes current again with
    // aql_set_current_interpreter.
    aql_interpreter *make_current();

    // The relative tolerance of real comparisons; answers the previous one.
    double set_tolerance(double tolerance);

    aql_interpreter &interpreter() { return *owned; }
    std::int32_t user_word = 0;

private:
    std::unique_ptr<aql_interpreter> owned;
    aql_runner_callback callback;
};

// The runner whose interpreter is current, or null.
aql_runner *aql_current_runner();

// Evaluates the text in the current interpreter, else in the runner's; without either it says so
// to the message routine and answers -1.
int aql_evaluate(const char *text, aql_value &result, aql_runner *runner, bool comma_decimal,
                 bool messages_off, bool lenient_booleans);

// Forgets which messages were shown, so that they are shown again (while an interpreter is
// current and no message is being displayed).
void aql_forget_reported();

// Runs a program file: (file, argument group, callback) -> return code.
using aql_run_hook = int (*)(const char *file, const aql_value &arguments,
                             aql_runner_callback callback);
int aql_default_run_hook(const char *file, const aql_value &arguments,
                         aql_runner_callback callback);
aql_run_hook aql_set_run_hook(aql_run_hook hook);
// Runs the file through the run hook with a group of the words, or with the group.
int aql_run_program(const char *file, int count, const char *const *words);
int aql_run_program_group(const char *file, const aql_value &arguments);

// The type of the objects that stand for a runner's program ("aql_program", the runner as data):
// each name read of one is the function value of the program's user function of that name.
aql_object_type &aql_runner_type();
void aql_register_runner_attributes();

// A group of strings of the words.
aql_value aql_word_group(int count, const char *const *words);
