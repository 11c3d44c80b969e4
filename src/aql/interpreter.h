#pragma once

#include "aql/builtin_context.h"
#include "aql/errors.h"
#include "aql/files.h"
#include "aql/standard_text.h"
#include "aql/tree.h"
#include "aql/values.h"
#include "aql/variables.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One loaded aql program with everything it needs to run: its statement tree and variables,
// the value stack of its function calls, its output, message and input channels, and its flags.
// The interpreter that runs is the current one: the evaluator, the executor, the builtins and
// the reporters work on it. Every entry point makes its interpreter current and the previous one
// current again when it returns, so interpreters nest.

class aql_runner;

// The value stack: 60000 bytes, each slot counted as 24 bytes as a frame takes them.
constexpr std::size_t aql_stack_bytes = 60000;
constexpr std::size_t aql_slot_bytes = 24;
constexpr std::size_t aql_stack_slots = aql_stack_bytes / aql_slot_bytes;

// One running call: the frame of the function in which the callee was declared, the caller's
// frame, and the callee's slots on the value stack (slot 0 its result, then parameters and
// locals). The global frame has neither links nor slots.
struct aql_frame
{
    aql_frame *enclosing = nullptr;
    aql_frame *calling = nullptr;
    aql_value *base = nullptr;
    const aql_scope *scope = nullptr;   // the function running in the frame
};

// A file a file statement opened for output or messages, once per distinct name.
struct aql_output_file
{
    std::string name;
    bool dev_null = false;     // "/dev/null": messages sent there are not shown at all
};

// Where output or messages go: an open file and its record, or the screen (no file).
struct aql_channel
{
    std::FILE *file = nullptr;
    aql_output_file *record = nullptr;
};

// A data file loaded by "file NAME input", once per distinct name, with a line index filled as
// lines are asked for.
struct aql_input_data
{
    std::string name;
    std::unique_ptr<fut_file> reader;
    const char *begin = nullptr;
    const char *end = nullptr;
    const char *cursor = nullptr;
    std::vector<const char *> line_starts;
};

class aql_interpreter
{
public:
    explicit aql_interpreter(aql_runner *runner = nullptr);
    // Reads and parses the program at once: the return code is then -2 after a syntax error
    // and -3 when the file cannot be read, and the interpreter keeps no program.
    aql_interpreter(const std::string &program_file, aql_runner *runner);
    ~aql_interpreter();
    aql_interpreter(const aql_interpreter &) = delete;
    aql_interpreter &operator=(const aql_interpreter &) = delete;

    // What the reporters read and change: return code, error response, stop flag, the position
    // being executed, the call trace, the function being dispatched.
    aql_report_state report;

    aql_statement_tree tree;
    aql_global_table globals;
    std::unique_ptr<aql_scope> program;        // the root scope; none when loading failed
    aql_scope *current_scope = nullptr;

    aql_frame global_frame;
    aql_frame *current_frame = &global_frame;
    // Room for aql_stack_slots values, never reallocated; a slot is made when the deepest call
    // so far first reaches it, so a short program touches little of the room. The slots above
    // the top are invalid: they are made so and every call releases its slots when it returns.
    std::vector<aql_value> value_stack;
    aql_value *stack_top = nullptr;

    std::vector<std::unique_ptr<aql_output_file>> output_files;
    aql_channel output;
    aql_channel error_output;
    // Where output lines go while the output channel is the screen; empty: standard output.
    std::function<void(std::string_view line)> screen;
    std::vector<std::unique_ptr<aql_input_data>> input_data;
    aql_input_data *current_input = nullptr;

    char delimiter = '`';
    aql_value current_element;                 // what "." stands for inside where, sort, select
    bool has_current_element = false;
    const aql_sort_key *sort_keys = nullptr;   // of the sort in progress
    std::vector<std::unique_ptr<fut_file>> include_table;   // every file read, at most 100
    aql_value scratch_result;                  // results of call statements and the program

    bool real_division = false;   // "/" of two integers gives a real
    bool step_mode = false;       // the debug prompt before each statement
    std::string debug_prompt;
    bool quit = false;
    const char *expression_text = nullptr;     // a host's expression being parsed or evaluated
    const aql_group *argument_group = nullptr;
    std::string current_file_path;
    aql_translation_table translation_table;
    bool comma_decimal = false;
    bool check_names = true;
    bool messages_off = false;
    bool short_messages = false;
    bool lenient_booleans = false;  // C-like truth values in logical operators
    std::function<void(const aql_designator &)> unknown_name_callback;
    aql_runner *runner = nullptr;
    aql_builtin_context context;    // what the builtins reach while this interpreter is current
    int entries = 0;                // entry points of this interpreter that have not returned
    double tolerance = 5e-16;       // relative tolerance of real comparisons
    // Unique in the process and never used again: a function value names its owner by it.
    const std::uint64_t serial;

    // Runs the program with the argument group (null: none): the main program is called like
    // a function without arguments; the output is written out and the files of both channels
    // are closed. Answers the return code.
    int run(const aql_group *arguments = nullptr);

    // Sets every field to its start value.
    void reset();
};

// An interrupt (Ctrl-C) only raises a flag; the executor takes it between statements: the
// program stops with error 2, and a second interrupt before it has stopped sends message 1 to
// the system's message routine.
void aql_handle_interrupt(aql_interpreter &interpreter);
// Raised by the interrupt handler; checked before every statement, so the check is inline.
extern volatile std::sig_atomic_t aql_interrupt_requested;
inline void aql_take_interrupt(aql_interpreter &interpreter)
{
    if (aql_interrupt_requested)
        aql_handle_interrupt(interpreter);
}
// Takes Ctrl-C for the span of a run, a call from outside or an expression evaluation, and gives
// it back after.
class aql_interrupt_guard
{
public:
    aql_interrupt_guard();
    ~aql_interrupt_guard();
    aql_interrupt_guard(const aql_interrupt_guard &) = delete;
    aql_interrupt_guard &operator=(const aql_interrupt_guard &) = delete;

private:
    void (*previous)(int);
};

// Asks the current interpreter's program to stop after its current statement.
void aql_request_stop();

// The interpreter of that serial number, or null once it is destroyed.
aql_interpreter *aql_live_interpreter(std::uint64_t serial);

// How many programs run at present, each started by the one before (0 while none runs).
int aql_running_programs();

// The interpreter that runs, or null. Every call and builtin asks, so it is read inline; only
// aql_set_current_interpreter changes it.
extern aql_interpreter *aql_current_interpreter_pointer;
inline aql_interpreter *aql_current_interpreter() { return aql_current_interpreter_pointer; }
bool aql_has_interpreter();
// Makes the interpreter current (null: none) with its builtin context, its arguments and its
// output, until another is made current. Entry points use aql_entered instead, which puts the
// previous one back.
void aql_set_current_interpreter(aql_interpreter *interpreter);

// Makes an interpreter current, with its builtin context, for as long as it lives.
class aql_entered
{
public:
    explicit aql_entered(aql_interpreter &interpreter);
    ~aql_entered();
    aql_entered(const aql_entered &) = delete;
    aql_entered &operator=(const aql_entered &) = delete;

private:
    aql_interpreter &entered;
    aql_interpreter *previous;
    aql_builtin_context *previous_context;
};
