/*
 * Carries out the builtins that act on the world around a program: the shell, the environment
 * variables, the user hooks and the interpreter's switches. A builtin checks its argument records
 * first and then acts; on wrong arguments it leaves the result as it got it and reports a numbered
 * error, except short_messages, which stays silent. The return code and the error response are
 * kept in the context's state. Message switches, step mode and input data belong to the
 * interpreter that aql_current_interpreter answers, which may be null and is tested before use.
 */
#include "aql/standard_environment.h"

#include "aql/errors.h"
#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/output.h"
#include "aql/pool.h"
#include "aql/program_files.h"
#include "aql/system.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <sys/wait.h>

namespace {

// The command and at most this many further arguments make the command line of system.
constexpr std::int32_t maxSystemArguments = 28;

// Stored as it stands when break gets no prompt; the % marks are not filled in here.
constexpr const char *defaultBreakPrompt = "%f line %n : %l --- break > ";

// The count is compared first, so arguments[0] is not read when the call has no arguments.
bool oneOf(const aql_value *arguments, std::int32_t count, std::uint16_t type)
{
    return count == 1 && arguments[0].is(type);
}

// The shell's wait status as the command's exit code; a command ended by a signal answers the
// status unchanged.
std::int32_t exitStatus(int status)
{
    // WEXITSTATUS yields 0 to 255. On Linux a command ending with exit 3 has the wait status 768
    // and answers 3, while the status 9 of an end by signal 9 stays 9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : status;
}

// A builtin without arguments that was given some: error 188 naming the builtin.
bool refuseArguments(aql_builtin_context &context, std::int32_t count, std::string_view name)
{
    // The answer true means that the error is already reported and the caller must not act.
    if (count == 0)
        return false;
    aql_runtime_error_operand(*context.state, 188, name);
    return true;
}

// The switch is a plain flag and not a counter: one enable_messages undoes several
// disable_messages.
void setMessagesOff(bool off)
{
    if (aql_interpreter *interpreter = aql_current_interpreter())
        interpreter->messages_off = off;
}

// kind: 1 error, 2 warning, 3 information.
void display(aql_value *arguments, std::int32_t count, int kind, std::string_view name)
{
    if (!oneOf(arguments, count, aql_type::string)) {
        // No context reaches this function, so wrong arguments become a diagnostic that names the
        // accepted form, for example "display_info(string)".
        aql_diagnostic(nullptr, 189, aql_severity, aql_error_text(189),
                       std::string(name) + "(string)");
        return;
    }
    // The replacement works on a copy, so the program's own string keeps its '%'. "disk full%try
    // again" is shown as two lines; there is no escape for a literal '%'.
    std::string text(arguments[0].string().view());
    std::replace(text.begin(), text.end(), '%', '\n');
    // The hook gets a pointer into the local text, which is gone when display returns; a hook that
    // keeps the message must copy it.
    aql_error_display_function()("_memory_", 0, text.c_str(), "", 0, kind);
}

} // namespace

void aql_builtin_system(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (count < 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 34);
        return;
    }
    std::string command(arguments[0].string().view());
    // Arguments are joined with one blank and no quoting is added here, so an argument text
    // containing blanks can reach the shell as several words.
    for (std::int32_t i = 1; i < std::min(count, maxSystemArguments); ++i)
        command += ' ' + aql_printed_text(*context.state, arguments[i]);
    // What the program has written so far must go out before the command writes, or the two
    // outputs would appear in the wrong order. The hook is optional.
    if (context.flush_output)
        context.flush_output();
    const int status = aql_shell_command(command.c_str());
    // -1 is no wait status but the failure to run the command, so it has to be caught before
    // exitStatus decodes it.
    if (status == -1) {
        aql_runtime_error(*context.state, 33);
        return;
    }
    result.set_integer(exitStatus(status));
}

void aql_builtin_break(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                       aql_value &)
{
    if (count > 1 || (count == 1 && !arguments[0].is(aql_type::string))) {
        aql_runtime_error(*context.state, 38);
        return;
    }
    aql_interpreter *interpreter = aql_current_interpreter();
    if (!interpreter)
        return;
    // Nothing stops inside this call; it only sets the switches that the interpreter looks at
    // later.
    interpreter->step_mode = true;
    // The prompt is replaced on every call: a break() after break("x > ") brings back the default.
    interpreter->debug_prompt =
        count == 1 ? std::string(arguments[0].string().view()) : defaultBreakPrompt;
}

void aql_builtin_close(aql_builtin_context &context, aql_value *, std::int32_t count, aql_value &)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 62);
        return;
    }
    aql_interpreter *interpreter = aql_current_interpreter();
    if (!interpreter || !interpreter->current_input)
        return;
    // The list owns the input data and current_input is only a plain pointer to one of its
    // entries, so erasing the entry is what releases it.
    auto &open = interpreter->input_data;
    const auto current = std::find_if(open.begin(), open.end(), [&](const auto &data) {
        return data.get() == interpreter->current_input;
    });
    // The search above compares with current_input and must come first. Clearing the pointer
    // before the erase keeps it from pointing at released data; no other entry becomes current in
    // its place.
    interpreter->current_input = nullptr;
    if (current != open.end())
        open.erase(current);
}

void aql_builtin_prompt(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &)
{
    if (!oneOf(arguments, count, aql_type::string)) {
        aql_runtime_error(*context.state, 36);
        return;
    }
    // The text goes to the installed read-line hook with a null second argument; prompt itself
    // sets no result.
    aql_read_line_function()(aql_value_text(arguments[0]), nullptr);
}

void aql_builtin_verbose(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                         aql_value &)
{
    if (!oneOf(arguments, count, aql_type::boolean)) {
        aql_runtime_error(*context.state, 39);
        return;
    }
    aql_verbose() = arguments[0].boolean();
}

void aql_builtin_return_code(aql_builtin_context &context, aql_value *arguments,
                             std::int32_t count, aql_value &)
{
    if (!oneOf(arguments, count, aql_type::integer)) {
        aql_runtime_error(*context.state, 59);
        return;
    }
    context.state->return_code = arguments[0].integer();
}

void aql_builtin_error_response(aql_builtin_context &context, aql_value *arguments,
                                std::int32_t count, aql_value &)
{
    static const char *const responses[] = {"continue", "stop"};
    std::int32_t response = 0;
    // The count is tested first so that a missing argument is not read. A refused argument gives
    // error 61 and the earlier response stays in force.
    if (count != 1 || !aql_value_choice(arguments[0], response, responses, 2)) {
        aql_runtime_error(*context.state, 61);
        return;
    }
    context.state->error_response = response;
}

void aql_builtin_getenv(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    if (!oneOf(arguments, count, aql_type::string)) {
        aql_runtime_error(*context.state, 73);
        return;
    }
    // For a variable that is not set the result stays untouched, which a program can tell from a
    // variable set to an empty text.
    if (const char *value = std::getenv(aql_value_text(arguments[0])))
        result.set_string(value);
}

void aql_builtin_putenv(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &)
{
    if (!oneOf(arguments, count, aql_type::string)) {
        aql_runtime_error(*context.state, 194);
        return;
    }
    const std::string assignment(aql_value_text(arguments[0]));
    // Only the first '=' separates: "A=b=c" gives A the value "b=c", and "A=" gives it an empty
    // value rather than removing it. An existing variable is overwritten.
    const std::string::size_type equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        return;
    ::setenv(assignment.substr(0, equals).c_str(), assignment.c_str() + equals + 1, 1);
}

void aql_builtin_short_messages(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                                aql_value &result)
{
    aql_interpreter *interpreter = aql_current_interpreter();
    if (!interpreter || !oneOf(arguments, count, aql_type::boolean))
        return;
    // The old setting is answered before the new one replaces it, so a program can keep it and
    // restore it afterwards.
    result.set_boolean(interpreter->short_messages);
    interpreter->short_messages = arguments[0].boolean();
}

void aql_builtin_enable_messages(aql_builtin_context &context, aql_value *, std::int32_t count,
                                 aql_value &)
{
    if (!refuseArguments(context, count, "enable_messages"))
        setMessagesOff(false);
}

void aql_builtin_disable_messages(aql_builtin_context &context, aql_value *, std::int32_t count,
                                  aql_value &)
{
    if (!refuseArguments(context, count, "disable_messages"))
        setMessagesOff(true);
}

void aql_builtin_memory_use(aql_builtin_context &context, aql_value *, std::int32_t count,
                            aql_value &result)
{
    if (refuseArguments(context, count, "memory_use"))
        return;
    const long long bytes = mem_analyse(false);
    // The program's integers have 32 bits, so a larger count is capped instead of wrapping:
    // 3000000000 bytes are answered as 2147483647.
    result.set_integer(static_cast<std::int32_t>(
        std::min<long long>(bytes, std::numeric_limits<std::int32_t>::max())));
}

void aql_builtin_display_error(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                               aql_value &)
{
    display(arguments, count, 1, "display_error");
}

void aql_builtin_display_warning(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                                 aql_value &)
{
    display(arguments, count, 2, "display_warning");
}

void aql_builtin_display_info(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                              aql_value &)
{
    // The name serves only the diagnostic for wrong arguments; the hook can tell the three
    // builtins apart by the kind alone.
    display(arguments, count, 3, "display_info");
}
