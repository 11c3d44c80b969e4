/*
 * Turns error numbers into text and decides, from the shared aql_report_state, whether a report
 * goes to the sink at once or waits in the call trace. Runtime reports pass through runtimeReport,
 * which asks deferring() and then either records the entry or shows it and updates the return code
 * and stop flag. aql_try_definitions opens a dispatch by recording a marker, detects a refusal by
 * the growing count of written entries, and puts the trace and the current function back before it
 * returns. Syntax errors and parse warnings bypass the trace; a syntax error also moves the
 * parser's cursor on and may print the surrounding lines.
 */
#include "aql/errors.h"

#include "aql/system.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The table must stay in ascending order without duplicates, because aql_error_text finds a row by
// binary search.
struct CatalogueRow
{
    int number;
    // Points to a literal, so a view of it stays valid for the whole run.
    const char *text;
};

// Sorted by number.
constexpr CatalogueRow catalogue[] = {
    {2, "aql program interrupted - please finish current command"},
    {4, "floating point or integer operand error"},
    {5, "cannot take attribute - not an object"},
    {6, "convert float to int : number too big"},
    {7, "invalid argument to empty"},
    {8, "invalid argument to type"},
    {9, "invalid argument to object_type"},
    {10, "invalid argument to subobject"},
    {11, "invalid argument to sqrt"},
    {12, "invalid argument to exp"},
    {13, "invalid argument to sin"},
    {14, "invalid argument to cos"},
    {15, "invalid argument to tan"},
    {16, "invalid argument to asin"},
    {17, "invalid argument to acos"},
    {18, "invalid argument to atan"},
    {19, "invalid argument to atan2"},
    {20, "invalid argument to log"},
    {21, "invalid argument to ln"},
    {22, "invalid argument to abs"},
    {23, "invalid argument to len"},
    {24, "invalid argument to search"},
    {25, "invalid argument to real"},
    {26, "invalid argument to mod"},
    {27, "invalid argument to int"},
    {28, "invalid argument to round"},
    {29, "invalid argument to min"},
    {30, "invalid argument to max"},
    {31, "cannot open AQL file"},
    {32, "invalid argument to aql"},
    {33, "system error"},
    {34, "error in system arguments"},
    {35, "read argument must be a string"},
    {36, "prompt argument must be a string"},
    {37, "too many arguments to date"},
    {38, "bad argument(s) to  break"},
    {39, "wrong argument to verbose"},
    {40, "wrong argument to exist"},
    {41, "amode : invalid access right string"},
    {42, "wrong arguments to file_access"},
    {43, "wrong arguments to cd"},
    {44, "wrong arguments to eval"},
    {45, "wrong arguments to wd"},
    {46, "invalid format"},
    {47, "invalid precision"},
    {48, "invalid length"},
    {49, "wrong arguments to string"},
    {50, "wrong arguments to pos"},
    {51, "invalid line number in get"},
    {52, "wrong arguments to get"},
    {53, "wrong arguments to parse_keyword"},
    {54, "wrong arguments to parse_name"},
    {55, "error in parse_line"},
    {56, "error in parse_number"},
    {57, "wrong arguments to relget"},
    {58, "too many arguments to line"},
    {59, "wrong argument to return_code"},
    {60, "wrong argument to file_extend"},
    {61, "wrong argument to error_response"},
    {62, "too many arguments to close"},
    {63, "wrong arguments to index"},
    {64, "invalid entry in translation table"},
    {65, "invalid argument to translate function"},
    {66, "wrong third argument to substr"},
    {67, "wrong arguments to substr"},
    {68, "invalid third argument"},
    {69, "invalid second argument"},
    {70, "invalid convertion range"},
    {71, "wrong arguments to uppercase"},
    {72, "wrong arguments to lowercase"},
    {73, "wrong arguments to getenv"},
    {74, "file could not be opened"},
    {75, "error in bin_open"},
    {76, "unable to close file"},
    {77, "wrong argument to bin_close"},
    {78, "unable to write on file"},
    {79, "wrong argument type to bin_write"},
    {80, "wrong argument to bin_write"},
    {81, "wrong argument type to bin_write_short"},
    {82, "wrong argument to bin_write_short"},
    {83, "wrong argument type to bin_write_byte"},
    {84, "wrong argument to bin_write_byte"},
    {88, "wrong argument to parse_string"},
    {89, "wrong argument to read_string"},
    {90, "wrong argument to parse_comment"},
    {91, "cannot read from input stream"},
    {92, "wrong argument to bin_read_int"},
    {93, "wrong argument to bin_read_short"},
    {94, "wrong argument to bin_read_byte"},
    {95, "invalid designator syntax"},
    {96, "too many qualifiers in designator"},
    {97, "end expected at"},
    {98, "invalid right operand to assignment"},
    {99, "variable not defined"},
    {100, "unrecognised statement"},
    {101, "syntax error in substitute"},
    {102, "cannot pass expression or constant as var argument"},
    {103, "wrong number of arguments"},
    {104, "error in argument list"},
    {105, "error in file statement"},
    {106, "do keyword expected"},
    {107, "separate by expected"},
    {108, "syntax error in for statement"},
    {109, "forward declaration with different argument count"},
    {110, "function declared twice"},
    {111, "error in function declaration"},
    {112, "missing '(' in function declaration"},
    {113, "syntax error in while statement"},
    {114, "error in case selector"},
    {115, "no then statement found"},
    {116, "cannot open include file"},
    {117, "error in return statement"},
    {118, "invalid comment"},
    {119, "number out of range"},
    {120, "invalid operand to not"},
    {121, "invalid string constant"},
    {122, "bad group syntax"},
    {123, "group syntax error : expression expected after ,"},
    {124, "invalid right operand in term"},
    {126, "invalid right operand in expression"},
    {128, "missing operand to comparison operator"},
    {129, "invalid right operand to and %s"},
    {130, "invalid right operand to or %s"},
    {132, "cannot take variable attribute - not a string : "},
    {133, "cannot write on specified file"},
    {134, "cannot open specified data file"},
    {135, "name is not a string"},
    {136, "unrecognised function called"},
    {138, "output buffer overflow - line too long\n"},
    {139, "text buffer output error"},
    {140, "exec error"},
    {141, "error in exec arguments"},
    {142, "wrong arguments to dir"},
    {143, "uninitialised symbol used"},
    {144, "comparing incompatible types %s"},
    {145, "invalid operands to or %s"},
    {146, "invalid left operand to and %s"},
    {147, "invalid right operand to not %s"},
    {148, "right operand to in is not a group %s"},
    {149, "operands to '-' have wrong type %s"},
    {150, "operands to '-' are not compatible %s"},
    {151, "operand to '-' has wrong type %s"},
    {152, "operands to '+' have wrong type %s"},
    {153, "operands to '+' are not compatible %s"},
    {154, "operands to '*' have wrong type %s"},
    {155, "operands to '*' are not compatible %s"},
    {156, "operands to '**' have wrong type %s"},
    {157, "operands to '**' are not compatible %s"},
    {158, "division by zero"},
    {159, "operands to '/' have wrong type %s"},
    {160, "operands to '/' are not compatible %s"},
    {161, "invalid operands to << %s"},
    {162, "invalid operands to >> %s"},
    {163, "operand of where or sort clause is not a group %s"},
    {164, "var or constant is not a boolean"},
    {165, "invalid floating point operation"},
    {166, "sorting on different types of attributes %s"},
    {167, "invalid sort clause"},
    {168, "not a group %s"},
    {169, "not a boolean expression %s"},
    {170, "invalid if condition %s"},
    {171, "floating point or integer overflow"},
    {172, "invalid expression"},
    {173, "aql quit or fault"},
    {174, "invalid argument to chr"},
    {175, "operand to '+' has wrong type %s"},
    {176, "function body not found for forward declared function"},
    {177, "random : no arguments expected"},
    {178, "set: wrong index"},
    {179, "wrong arguments to set"},
    {180, "wrong arguments to rpos"},
    {181, "left side of assignment is invalid or cannot be modified. "},
    {182, "var argument cannot be used as a loop variable"},
    {186, "warning : constant sort clause : probably an old fashioned construct - use .%s instead"},
    {187, "select statement : 'from' keyword expected"},
    {188, "%s argument error : no argument expected"},
    {189, "method argument error : valid arguments are : %s"},
    {191, "aql stack overflow"},
    {194, "wrong arguments to putenv"},
    {195, "aql program stopped : it uses too much memory"},
    {196, "%s : not allowed in a restricted run"},
    {197, "file %s may not be written in a restricted run"},
    // The texts of the host functions' reports; the operand names the reader or the function
    // that refused.
    {1091, "too few arguments :%s"},
    {1092, "argument of the wrong type :%s"},
    {1093, "empty group :%s"},
    {1094, "too few control points :%s"},
    {1095, "spline degree outside 1 to 3 :%s"},
};

// Indexed by typeIndex, the position of the type's bit plus one, so the order of the entries is
// fixed by the type codes.
constexpr const char *leftTypeTexts[] = {
    ":  invalid", ":  real",   ":  integer", ":  string",    ":  object", ":  group",
    ":  date",    ":  boolean", ":  function", ":  reference", ":  method",
};
// Needs the same order and length as leftTypeTexts, since typeIndex checks its result against that
// table alone.
constexpr const char *rightTypeTexts[] = {
    " & invalid ", " & real ",    " & integer ",  " & string ",    " & object ", " & group ",
    " & date ",    " & boolean ", " & function ", " & reference ", " & method ",
};

// Type codes are single bits: 1 real ... 512 method; 0 and anything else is "invalid".
std::size_t typeIndex(std::uint16_t type)
{
    // A code with several bits set, such as 3, names no single type and falls back to entry 0.
    if (type == 0 || !std::has_single_bit(type))
        return 0;
    // The code 4 has two trailing zeros, which gives index 3, "string"; 512 gives 10, "method".
    std::size_t index = static_cast<std::size_t>(std::countr_zero(type)) + 1;
    // The code 1024 would give 11, one past the last entry, and so becomes "invalid".
    return index < std::size(leftTypeTexts) ? index : 0;
}

// The lexer's blanks: control characters and the space, and the bytes 128 to 255.
bool isBlank(char c)
{
    // The cast makes the bytes 128 to 255 negative whether or not plain char is signed, so they
    // pass the test. The null character is excluded, so a skip over blanks halts there. Line feeds
    // count as blanks, which lets a skip cross lines.
    return c != '\0' && static_cast<signed char>(c) <= 32;
}

// Applied when a report is shown, not when it is recorded, so the reports of a refused definition
// leave the return code alone if a later one accepts.
void markRuntimeError(aql_report_state &state)
{
    // A negative code is kept: 0 or 1 becomes -1, while -2 from a syntax error stays.
    if (state.return_code >= 0)
        state.return_code = -1;
    if (state.error_response == 1)
        state.stop = 1;
}

// Shows one report, fresh or taken from the trace. The entry holds the unformatted text, so the
// formatting happens only here.
void showRuntimeReport(aql_report_state &state, const aql_trace_entry &report)
{
    std::string text = report.with_operand
                           ? aql_format_message(nullptr, report.number, report.severity,
                                                report.text, report.operand)
                           : aql_format_message(nullptr, report.number, report.severity,
                                                report.text);
    // Calling an empty std::function would throw, hence the test. Without a sink the text is
    // dropped, but the state is still marked below.
    if (state.message)
        state.message(state.current_position,
                      text, aql_message_code(report.number, report.severity));
    markRuntimeError(state);
}

// Both conditions are needed: an index of 0 means no dispatch is open, and with at most one
// definition there is no alternative to wait for, so its reports are shown immediately.
bool deferring(const aql_report_state &state)
{
    return state.call_trace.next != 0 && !aql_single_definition(state);
}

// Takes the entry by value so that a held report can be moved into the trace without copying its
// strings.
void runtimeReport(aql_report_state &state, aql_trace_entry report)
{
    if (deferring(state))
        state.call_trace.record(std::move(report));
    else
        showRuntimeReport(state, report);
}

// The start of the line that holds the character at index.
std::size_t lineStart(std::string_view text, std::size_t index)
{
    // Without this, index - 1 would wrap round to the largest value and the search would run from
    // the end of the text.
    if (index == 0)
        return 0;
    // The search begins one before the index, so a line feed belongs to the line it ends. In
    // "ab\ncd", index 4 gives 3, and index 2, the feed itself, gives 0.
    std::size_t feed = text.rfind('\n', index - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

// The character shown as '@': the last non-blank one before the position, or the end of the text.
std::size_t contextMark(std::string_view text, std::size_t position)
{
    // The result equals the text's size here, an index of no character, which makes
    // aql_syntax_context append the '@' instead of replacing something.
    if (position >= text.size())
        return text.size();
    std::size_t mark = position > 0 ? position - 1 : 0;
    // Halts at 0 even when that character is blank. In "a  b" with position 3, the mark goes from
    // 2 back to 0, the "a".
    while (mark > 0 && isBlank(text[mark]))
        --mark;
    return mark;
}

constexpr std::size_t contextLines = 5;
// Counts the prefixes too and is tested before each step, so the result can run slightly over: a
// line feed taken at 999 bytes adds four and ends at 1003.
constexpr std::size_t contextBytes = 1000;
constexpr std::string_view contextPrefix = " > ";

} // namespace

std::string_view aql_error_text(int number)
{
    // Finds the first row whose number is not below the one asked for. For 85, which has no row,
    // that is the row of 88, so the number must be compared again below.
    const auto *row = std::lower_bound(std::begin(catalogue), std::end(catalogue), number,
                                       [](const CatalogueRow &r, int n) { return r.number < n; });
    if (row == std::end(catalogue) || row->number != number)
        return {};
    return row->text;
}

// The index stays between 0 and capacity - 1, so the write is in bounds however many reports
// arrive.
void aql_call_trace::record(aql_trace_entry entry)
{
    entries[next] = std::move(entry);
    // Starting from an empty trace, the tenth entry lands on index 9 and the index stays there, so
    // the eleventh replaces it.
    if (next + 1 < capacity)
        ++next;
    // Counted even when an entry was overwritten; aql_try_definitions relies on this to notice
    // every report.
    ++written;
}

void aql_runtime_error(aql_report_state &state, int number)
{
    runtimeReport(state, {aql_severity, number, std::string(aql_error_text(number)), {}, false});
}

// The operand is copied into the entry, because a held report may be shown after the caller's text
// is gone.
void aql_runtime_error_operand(aql_report_state &state, int number, std::string_view operand)
{
    runtimeReport(state, {aql_severity, number, std::string(aql_error_text(number)),
                          std::string(operand), true});
}

// An absent right type leaves the second half out, whereas a right type of 0 gives " & invalid ".
// The codes 1 and 4 give ":  real & string ".
std::string aql_type_operand_text(std::uint16_t left_type, std::optional<std::uint16_t> right_type)
{
    std::string text = leftTypeTexts[typeIndex(left_type)];
    if (right_type)
        text += rightTypeTexts[typeIndex(*right_type)];
    return text;
}

void aql_type_error(aql_report_state &state, int number, std::uint16_t left_type,
                    std::optional<std::uint16_t> right_type)
{
    aql_runtime_error_operand(state, number, aql_type_operand_text(left_type, right_type));
    if (state.error_response == 1)
        state.stop = 1;
}

// The order matters: the sink sees the cursor at the error, the context is printed from that same
// position, and only then does the cursor move on to where parsing can resume.
int aql_parse_error(aql_report_state &state, int number, const char *&cursor)
{
    std::string_view source = state.source;
    // The end of the source counts as inside, since an error may be found there. For a cursor
    // outside, no context is printed and the cursor stays put, as no offset into the source can be
    // formed.
    bool inSource = cursor >= source.data() && cursor <= source.data() + source.size();
    // A format's "%s" has no operand in a syntax error and stays empty.
    std::string text = aql_format_message(nullptr, number, aql_severity, aql_error_text(number), "");
    // Without a sink nothing counts as a repeat, so the context is still printed.
    bool repeat = state.message && state.message(cursor, text, aql_message_code(number));
    // Repeats are counted as well, since a caller comparing the count needs to learn of the error
    // even if it was not shown again.
    ++state.syntax_errors;
    if (inSource) {
        std::size_t position = static_cast<std::size_t>(cursor - source.data());
        if (!repeat && !state.parsing_expression_text)
            aql_print_context(text, source, position);
        std::size_t resume = source.find('\n', position);
        if (resume == std::string_view::npos)
            resume = source.size();
        // Line feeds are blanks, so empty lines are passed over too. In "x y\n\n  z" with the
        // error at 2, the feed is at 3 and the cursor ends on "z" at 7.
        while (resume < source.size() && isBlank(source[resume]))
            ++resume;
        cursor = source.data() + resume;
    }
    // A -3 is lower and is kept.
    if (state.return_code >= -1)
        state.return_code = -2;
    return -2;
}

// Leaves the return code, the error count and the cursor unchanged, so parsing goes on as if
// nothing had been reported.
bool aql_parse_message(aql_report_state &state, int number,
                       std::optional<std::string_view> operand, const char *cursor)
{
    std::string_view format = aql_error_text(number);
    std::string text = operand ? aql_format_message(nullptr, number, aql_severity, format, *operand)
                               : aql_format_message(nullptr, number, aql_severity, format);
    return state.message && state.message(cursor, text, aql_message_code(number));
}

void aql_report_text(aql_report_state &state, std::string_view text, int code)
{
    if (deferring(state)) {
        // The code is stored as the number with severity 0, so aql_message_code gives it back
        // unchanged when the entry is shown: code + 0 * 16384.
        state.call_trace.record({0, code, std::string(text), {}, false});
        return;
    }
    if (state.message)
        state.message(state.current_position, text, code);
    // Only 0 is replaced, so the negative code of an earlier error survives.
    if (state.return_code == 0)
        state.return_code = 1;
    if (state.error_response == 1)
        state.stop = 1;
}

bool aql_single_definition(const aql_report_state &state)
{
    // Zero counts as well, so a name without definitions does not hold reports back.
    return state.current_definitions <= 1;
}

// Dispatches can nest, since a definition may itself call another function. The index, the count,
// the name and the number of definitions are therefore saved on entry and restored on exit, which
// discards just this call's entries.
bool aql_try_definitions(aql_report_state &state, std::string_view name,
                         std::span<const std::function<void()>> definitions)
{
    aql_call_trace &trace = state.call_trace;
    const std::size_t found = trace.next;
    const std::size_t foundWritten = trace.written;
    std::string previousName = std::exchange(state.current_function_name, std::string(name));
    std::size_t previousDefinitions = std::exchange(state.current_definitions, definitions.size());

    // Recording the marker moves the index off 0, and that switches deferring() on for an
    // outermost call.
    trace.record({aql_trace_marker, 0, {}, {}, false});
    const std::size_t firstReport = trace.next;
    const std::size_t writtenAtMarker = trace.written;
    bool accepted = false;
    for (const auto &definition : definitions) {
        // Compares the count and not the index, which stands still once it reaches the last entry.
        // A lone definition records none of its reports, so it passes this test even after an
        // error.
        std::size_t before = trace.written;
        definition();
        if (trace.written == before) {
            accepted = true;
            break;
        }
    }
    if (!accepted) {
        std::size_t held = trace.written - writtenAtMarker;
        // Limits the range to entries that exist. With the first report at index 1, 3 held reports
        // give the end 4, while 12 give 10, the capacity.
        std::size_t end = firstReport + std::min(held, aql_call_trace::capacity - firstReport);
        // With the index at 0, deferring() is false, so the 136 below is shown rather than
        // recorded. The entries themselves remain readable.
        trace.next = 0;
        if (held == 0)
            aql_runtime_error(state, 136);
        for (std::size_t i = firstReport; i < end; ++i) {
            aql_trace_entry report = trace.entries[i];
            // A nested call that started with the index at the last entry wrote its marker there,
            // so one can lie within this range.
            if (report.severity != aql_trace_marker)
                showRuntimeReport(state, report);
        }
    }
    // The enclosing dispatch continues from its own index and count, as if this call had recorded
    // nothing.
    trace.next = found;
    trace.written = foundWritten;
    state.current_function_name = std::move(previousName);
    state.current_definitions = previousDefinitions;
    return accepted;
}

// For "a = 1\nb = ;\n" with the position at the ";", the mark moves back to the "=" and the result
// is " > a = 1\n > b @ ;".
std::string aql_syntax_context(std::string_view text, std::size_t position)
{
    const std::size_t mark = contextMark(text, position);
    const std::size_t markLine = lineStart(text, mark);
    // markLine - 1 is the feed that ends the preceding line, so its line start is where that line
    // begins. An error in the first line starts at 0.
    std::size_t index = markLine > 0 ? lineStart(text, markLine - 1) : 0;

    std::string context(contextPrefix);
    std::size_t lines = 1;
    // The index may reach the text's size, so that a mark at the end still gets its '@'.
    for (; index <= text.size() && context.size() < contextBytes; ++index) {
        // Tested before the end of the text, otherwise a mark at the end would never be written.
        if (index == mark) {
            context += '@';
            continue;
        }
        if (index == text.size() || text[index] == '\0')
            break;
        if (text[index] != '\n') {
            context += text[index];
            continue;
        }
        // A feed that ends the text would open a line holding only the prefix, so the output stops
        // before it, unless the '@' still has to go on that line.
        bool lastLine = index + 1 == text.size() && mark != text.size();
        if (lines == contextLines || lastLine)
            break;
        context += '\n';
        context += contextPrefix;
        ++lines;
    }
    return context;
}

// Message and context are joined and handed over in a single call, so no other message can come
// between them.
void aql_print_context(std::string_view message, std::string_view text, std::size_t position)
{
    std::string shown(message);
    shown += '\n';
    shown += aql_syntax_context(text, position);
    shown += "\n\n";
    aql_message_routine(shown);
}
