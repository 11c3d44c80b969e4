/*
 * Builds, runs and destroys interpreters and keeps track of which one is current. Construction
 * registers the interpreter under a new serial, resets it and wires its report and builtin
 * context; the loading constructor then parses a file into the root scope, which run calls like a
 * function before it closes the output. Loading, running and destruction hold an aql_entered,
 * which switches the current pointer, the screen sink and the builtin context and later puts the
 * previous ones back, so entries must nest. The live table, the count of running programs and the
 * interrupt flag are shared by the whole process.
 */
#include "aql/interpreter.h"

#include "aql/calls.h"
#include "aql/execute.h"
#include "aql/messages.h"
#include "aql/output.h"
#include "aql/program_files.h"
#include "aql/registries.h"
#include "aql/standard_math.h"
#include "aql/system.h"
#include "aql/versions.h"

#include <csignal>
#include <cstdint>
#include <ctime>
#include <unordered_map>

namespace {

// The build stamp of this module.
const aql_version moduleVersion("aql", __DATE__, __TIME__);

int runningPrograms = 0;

// The interpreters that exist, by serial number.
std::unordered_map<std::uint64_t, aql_interpreter *> &liveInterpreters()
{
    // Made at the first use, so an interpreter built during static initialisation finds it ready.
    static std::unordered_map<std::uint64_t, aql_interpreter *> live;
    return live;
}

std::uint64_t nextSerial()
{
    // The first serial is 1, so 0 names no interpreter.
    static std::uint64_t last = 0;
    return ++last;
}

extern "C" void on_interrupt(int)
{
    // A signal handler may do little more than store to a volatile sig_atomic_t; stopping and
    // reporting are left to aql_handle_interrupt.
    aql_interrupt_requested = 1;
}

void close_channel(aql_channel &channel)
{
    if (channel.file)
        std::fclose(channel.file);
    channel = {};
}

// Closes the files of both channels, which may name the same file: both are the screen again.
void close_channels(aql_interpreter &interpreter)
{
    // With a shared file the error channel is emptied first, so that fclose runs once; closing the
    // same stream twice is undefined.
    if (interpreter.error_output.file == interpreter.output.file)
        interpreter.error_output = {};
    close_channel(interpreter.output);
    close_channel(interpreter.error_output);
}

// The pending output goes out and the channels' files are closed.
void finish_output(aql_interpreter &interpreter)
{
    // The sink's pending lines go to the output channel, so they must leave before its file is
    // closed.
    aql_screen_sink().flush();
    std::fflush(interpreter.output.file ? interpreter.output.file : stdout);
    close_channels(interpreter);
}

} // namespace

aql_interpreter::aql_interpreter(aql_runner *owner) : runner(owner), serial(nextSerial())
{
    liveInterpreters().emplace(serial, this);
    // Text that the running program has written so far goes out before anything of this one.
    aql_screen_sink().flush();
    reset();
    // The callback captures this and the context points into the object, so an interpreter must
    // stay at its address; the deleted copy operations see to that.
    report.message = [this](const char *position, std::string_view text, int code) {
        return aql_message(*this, position, text, code);
    };
    context.state = &report;
    context.translation_table = &translation_table;
    // Another program or a command that writes to the screen comes after this program's output.
    context.flush_output = [] { aql_screen_sink().flush(); };
}

// Once the delegated constructor returns, the object counts as constructed, so the destructor runs
// even when loading throws.
aql_interpreter::aql_interpreter(const std::string &program_file, aql_runner *owner)
    : aql_interpreter(owner)
{
    const aql_entered entered(*this);
    aql_parser parser = aql_make_parser(*this);
    report.return_code = aql_load_program(*this, parser, program_file, program->body, *program);
    delimiter = parser.delimiter;
    if (report.return_code != 0) {
        // After a failed load run finds no program and skips the call; current_scope must not keep
        // pointing into the freed scope.
        program.reset();
        current_scope = nullptr;
    }
    else
        current_file_path = program_file;
    report.current_position = nullptr;
}

aql_interpreter::~aql_interpreter()
{
    {
        // Text left by a call from outside goes to this interpreter's output.
        const aql_entered entered(*this);
        finish_output(*this);
    }
    // The positions of the messages shown point into this interpreter's texts.
    aql_locate_last_message(*this);
    aql_forget_messages();
    globals.release_values();
    // Erased last, after the values are released; from here on aql_live_interpreter answers null
    // for this serial.
    liveInterpreters().erase(serial);
}

void aql_interpreter::reset()
{
    program = std::make_unique<aql_scope>();
    current_scope = program.get();
    global_frame = {};
    current_frame = &global_frame;
    value_stack.clear();
    // Room for 60000 / 24 = 2500 slots. stack_top and the frames' bases are raw pointers into it,
    // so the vector must not grow past this reservation.
    value_stack.reserve(aql_stack_slots);
    stack_top = value_stack.data();
    delimiter = '`';
    current_element.set_invalid();
    has_current_element = false;
    sort_keys = nullptr;
    scratch_result.set_invalid();
    report.return_code = 0;
    report.error_response = 0;
    report.stop = 0;
    report.current_position = nullptr;
    real_division = false;
    step_mode = false;
    debug_prompt.clear();
    quit = false;
    expression_text = nullptr;
    argument_group = nullptr;
    comma_decimal = false;
    check_names = true;
    messages_off = false;
    short_messages = false;
    lenient_booleans = false;
    unknown_name_callback = nullptr;
    tolerance = 5e-16;
}

int aql_interpreter::run(const aql_group *arguments)
{
    const aql_interrupt_guard interrupts;
    // Set before aql_entered, because entering hands argument_group on to the builtins.
    argument_group = arguments;
    const aql_entered entered(*this);
    ++runningPrograms;
    aql_random_seed(static_cast<std::uint32_t>(std::clock()) +
                    static_cast<std::uint32_t>(std::time(nullptr)));
    aql_register_builtin_tables();
    aql_registry_resolve();
    if (program) {
        aql_call_user_function(*program, nullptr, 0, scratch_result);
        finish_output(*this);
    }
    if (aql_verbose()) {
        // The file is named by its absolute path, or as it was given when its folder cannot be
        // found.
        std::string path;
        if (!fut_normalize_dirname(current_file_path, path, false))
            path = current_file_path;
        aql_diagnostic_print("---- aql exit " + path.substr(0, 255) + " - return code = " +
                             std::to_string(report.return_code) + "\n");
    }
    --runningPrograms;
    return report.return_code;
}

volatile std::sig_atomic_t aql_interrupt_requested = 0;

// std::signal answers the handler it replaces. A nested guard therefore holds on_interrupt, which
// tells its destructor that an outer run goes on: a Ctrl-C still pending when the inner program
// ends stays raised for the outer one.
aql_interrupt_guard::aql_interrupt_guard() : previous(std::signal(SIGINT, on_interrupt)) {}

aql_interrupt_guard::~aql_interrupt_guard()
{
    std::signal(SIGINT, previous);
    // An interrupt after the last statement has nothing left to stop; it must not stop the
    // next program.
    if (previous != on_interrupt)
        aql_interrupt_requested = 0;
}

void aql_handle_interrupt(aql_interpreter &interpreter)
{
    // Lowered before the reporting, so a Ctrl-C that arrives meanwhile is taken at the next check
    // and not lost.
    aql_interrupt_requested = 0;
    // aql_request_stop raises stop too, so even a first Ctrl-C after such a request sends the
    // message.
    if (interpreter.report.stop)
        aql_message_routine(aql_format_message(nullptr, 1, aql_severity,
                                               "interrupted aql program - please quit"));
    interpreter.report.stop = 1;
    aql_runtime_error(interpreter.report, 2);
}

void aql_request_stop()
{
    if (aql_current_interpreter_pointer)
        aql_current_interpreter_pointer->report.stop = 1;
}

aql_interpreter *aql_live_interpreter(std::uint64_t serial)
{
    // Looked up by serial and not by address, since a new interpreter may get the address of a
    // destroyed one.
    const auto found = liveInterpreters().find(serial);
    return found == liveInterpreters().end() ? nullptr : found->second;
}

int aql_running_programs()
{
    return runningPrograms;
}

aql_interpreter *aql_current_interpreter_pointer = nullptr;

bool aql_has_interpreter()
{
    return aql_current_interpreter_pointer != nullptr;
}

void aql_set_current_interpreter(aql_interpreter *interpreter)
{
    aql_current_interpreter_pointer = interpreter;
    aql_set_argument_group(interpreter ? interpreter->argument_group : nullptr);
    // The program's output goes to the current interpreter's output channel.
    aql_screen_sink().set_channel(aql_output_line);
    aql_screen_sink().set_reports(interpreter ? &interpreter->report : nullptr);
    aql_set_builtin_context(interpreter ? &interpreter->context : nullptr);
}

aql_entered::aql_entered(aql_interpreter &interpreter)
    : entered(interpreter), previous(aql_current_interpreter_pointer),
      previous_context(aql_set_builtin_context(&interpreter.context))
{
    aql_set_current_interpreter(&interpreter);
    ++interpreter.entries;
}

aql_entered::~aql_entered()
{
    --entered.entries;
    // This installs the previous interpreter's own context, or null. The saved context must follow
    // it, as a different one may have been in force on entry.
    aql_set_current_interpreter(previous);
    aql_set_builtin_context(previous_context);
}
