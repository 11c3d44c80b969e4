#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Error reporting of the interpreter. Every error or warning of the interpreter and its builtins
// has a number in one catalogue and goes out through the reporters below (the host functions
// take the texts of their reports from the catalogue but hand them to a sink of their own): they
// format the text, hand it to the interpreter's message sink and set its return code and, when the
// program asked for it, its stop flag. While a function name with several definitions is being
// called, runtime reports are held back in the call trace: the definitions are tried one after the
// other, and only the errors of a call that no definition accepted are shown.

// Every message of the interpreter carries this severity.
constexpr int aql_severity = 6;

// The number in the low 14 bits and the severity above: error n has the code n + 98304.
constexpr int aql_message_code(int number, int severity = aql_severity)
{
    return number + severity * 16384;
}

// The catalogue text of an error number (a format where it holds "%s"); empty for a number the
// catalogue does not know.
std::string_view aql_error_text(int number);

// One held-back report, or the marker (severity -1) that opens a function call.
struct aql_trace_entry
{
    int severity = 0;
    int number = 0;
    std::string text;
    std::string operand;
    bool with_operand = false; // the text is a format whose "%s" stands for the operand
};

inline constexpr int aql_trace_marker = -1;

// Ten entries and the index of the next free one. While the index is 0 no call is being
// dispatched. The index never passes the last entry: later entries overwrite the last one.
// The count of entries written goes on past it, so a definition whose reports all landed on the
// last entry is still seen to have rejected the call.
struct aql_call_trace
{
    static constexpr std::size_t capacity = 10;
    std::array<aql_trace_entry, capacity> entries;
    std::size_t next = 0;
    std::size_t written = 0;

    // Writes the entry at the index and advances it unless it stands at the last entry.
    void record(aql_trace_entry entry);
};

// Shows a message at a position of the program text; answers true when the same message was
// already shown at that position and is not shown again.
using aql_message_sink = std::function<bool(const char *position, std::string_view text, int code)>;

// What the reporters read and change of the interpreter that runs. The interpreter owns one and
// installs its message display as the sink; without a sink messages are dropped.
struct aql_report_state
{
    std::int32_t return_code = 0; // 0, -1 runtime error, -2 syntax error, -3 unreadable program
    int error_response = 0;       // 1: every shown runtime error sets stop
    int stop = 0;
    const char *current_position = nullptr; // the place in the text being executed
    std::string_view source;       // the program or expression text being parsed
    bool parsing_expression_text = false; // a host's expression text, not a program file
    std::size_t syntax_errors = 0;        // reported so far: tells a construct whether an
                                          // error inside it was already reported
    std::string current_function_name;
    std::size_t current_definitions = 0; // how many definitions current_function_name has
    aql_call_trace call_trace;
    aql_message_sink message;
};

// Runtime reports with the catalogue text of the number; the operand form puts the operand
// text in place of the format's "%s". Shown at once, return code -1 when it was not negative
// and stop when the error response is 1; held in the call trace while a function with several
// definitions is dispatched.
void aql_runtime_error(aql_report_state &state, int number);
void aql_runtime_error_operand(aql_report_state &state, int number, std::string_view operand);

// A runtime report whose operand names the types of the operands (type codes of the values:
// 0 invalid, 1 real, 2 integer, 4 string, ... 512 method); stop when the error response is 1.
void aql_type_error(aql_report_state &state, int number, std::uint16_t left_type,
                    std::optional<std::uint16_t> right_type = std::nullopt);

// The operand text of a type report: ":  real" for one operand, ":  real & string " for two.
std::string aql_type_operand_text(std::uint16_t left_type, std::optional<std::uint16_t> right_type);

// A syntax error at the cursor, which lies in state.source: shown with up to 5 lines of context
// (not for an expression text, not for a repeat), the cursor moved to the start of the next
// line's first token, return code -2 when it was -1 or higher. Answers -2.
int aql_parse_error(aql_report_state &state, int number, const char *&cursor);

// A warning while parsing, shown at the cursor; answers whether the sink took it for a repeat.
bool aql_parse_message(aql_report_state &state, int number,
                       std::optional<std::string_view> operand, const char *cursor);

// A message already formatted, with its code: held like a runtime report during a dispatch,
// else shown at the current position; the return code becomes 1 when it was 0.
void aql_report_text(aql_report_state &state, std::string_view text, int code);

// True when the function being dispatched has at most one definition.
bool aql_single_definition(const aql_report_state &state);

// Calls a function name's definitions in turn, as the function dispatch does for a name found in
// several function tables or callable sources. A definition accepts the call when it reports
// nothing held back; the first that accepts ends the search and its predecessors' reports are
// dropped. When none accepts, the held-back reports are shown in the order of the attempts, or
// 136 when there was no definition at all. A single definition holds nothing back: its reports
// are shown at once and it counts as accepting. Answers whether a definition accepted.
bool aql_try_definitions(aql_report_state &state, std::string_view name,
                         std::span<const std::function<void()>> definitions);

// The lines around a syntax error: the line before the error's line and those after it, up to 5
// lines and 1000 bytes, each introduced by " > ", with an '@' in place of the last character
// before the error position that is not a blank (appended when the error is at the text's end).
std::string aql_syntax_context(std::string_view text, std::size_t position);

// Hands the message text and the context to the message routine, where the other messages of the
// interpreter go too (standard error, or the program's log): never into a program's output.
void aql_print_context(std::string_view message, std::string_view text, std::size_t position);
