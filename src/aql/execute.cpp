/*
 * Runs parsed statement lists in an interpreter and manages the output files, data files and debug
 * prompt that go with them. executeList walks a linked list and hands its statements to
 * runStatement, which comes back to executeList for loop bodies, branches and cases. A true result
 * means the lists being run are to end, through a return statement or a stop noted in the
 * interpreter's report, and it passes straight up through the nested lists. File statements switch
 * the interpreter's channels or its current input, and aql_output_line chooses its destination
 * from the output channel. The records of named files outlive the channels, so a name used again
 * is recognised.
 */
#include "aql/execute.h"

#include "aql/calls.h"
#include "aql/designators.h"
#include "aql/errors.h"
#include "aql/eval.h"
#include "aql/expressions.h"
#include "aql/files.h"
#include "aql/integer_operands.h"
#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/output.h"
#include "aql/program_files.h"
#include "aql/system.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using statement_kind = aql_statement_kind;

// Declared early because it and executeList call each other. True ends the enclosing lists as
// well; false lets the caller go on with the next statement.
bool runStatement(aql_interpreter &interpreter, const aql_statement &statement);
// aql_execute in the interpreter given, which is the current one.
bool executeList(aql_interpreter &interpreter, const aql_statement *list);

// True when the program is to stop; a stop for an arithmetic fault reports it first.
bool stopped(aql_report_state &report)
{
    // Zero lets the program go on. Any other value ends it: 2 has error 171 reported first, while
    // 1, which the debug prompt's "q" sets, ends it without a message here.
    if (report.stop == 0)
        return false;
    if (report.stop == 2)
        aql_runtime_error(report, 171);
    return true;
}

// The statements that hold values of their own are kept out of line, so that the executor's
// frame stays small for the frequent ones: assignments of integers, conditions and calls.
[[gnu::noinline]] bool forLoop(aql_interpreter &interpreter, const aql_for_loop &loop)
{
    aql_value *variable = aql_slot_address(interpreter, {0, loop.slot, nullptr, false});
    aql_value group;
    aql_eval(loop.group, group);
    // A value that is not a group costs only this loop: error 168 is reported, the variable
    // becomes invalid, and false lets the following statement run.
    if (!group.is(aql_type::group)) {
        aql_type_error(interpreter.report, 168, group.type());
        variable->set_invalid();
        return false;
    }
    bool first = true;
    for (aql_element *element = group.group().first(); element; element = element->next) {
        // The separator runs between rounds, before the body of the second and later elements.
        // Three elements give body, separator, body, separator, body; one element gives no
        // separator at all. The variable is not set to the next element until the separator has
        // run.
        if (!first && executeList(interpreter, loop.separator))
            return true;
        first = false;
        variable->copy(element->value);
        // Leaving early skips the reset below, so the variable keeps its value when a return or a
        // stop ends the loop.
        if (executeList(interpreter, loop.body))
            return true;
    }
    // Reached after the last element and also for an empty group, so after a completed loop the
    // variable holds no element.
    variable->set_invalid();
    return false;
}

// The third outcome is for values of a type that has no comparison here: it ends the search
// without running a case or the otherwise block.
enum class case_match { no, yes, ends_switch };

case_match caseMatches(const aql_value &selector, const aql_value &value)
{
    // Types must agree before contents are looked at, with no conversion: integer 1 does not match
    // real 1.0. An invalid selector matches no case, not even an invalid one, so the switch
    // reaches its otherwise block.
    if (selector.type() != value.type() || selector.is(aql_type::invalid))
        return case_match::no;
    bool equal = false;
    switch (selector.type()) {
    case aql_type::real:
        equal = selector.real() == value.real();
        break;
    case aql_type::integer:
    // Both types keep their content as an integer. The type test above has already ruled out
    // comparing a date with an integer.
    case aql_type::date:
        equal = selector.integer() == value.integer();
        break;
    case aql_type::string:
        equal = selector.string().view() == value.string().view();
        break;
    case aql_type::object:
        equal = selector.object() == value.object();
        break;
    case aql_type::boolean:
        equal = selector.boolean() == value.boolean();
        break;
    default:
        // Selector and case share a type that is not listed above, such as two groups. The whole
        // switch is given up instead of trying the next case.
        return case_match::ends_switch;
    }
    return equal ? case_match::yes : case_match::no;
}

[[gnu::noinline]] bool switchStatement(aql_interpreter &interpreter,
                                       const aql_switch_statement &statement)
{
    aql_value selector, value;
    aql_eval(statement.selector, selector);
    // Case values are evaluated in order and only until one decides, so effects of later case
    // expressions do not happen. One block at most is run; there is no falling through to the
    // next.
    for (const aql_statement *entry = statement.cases; entry; entry = entry->next) {
        aql_eval(entry->case_entry.value, value);
        switch (caseMatches(selector, value)) {
        case case_match::yes:
            return executeList(interpreter, entry->case_entry.block);
        case case_match::ends_switch:
            return false;
        case case_match::no:
            break;
        }
    }
    // No case matched. Without an otherwise block the list is null, which executeList treats as
    // empty and answers with false.
    return executeList(interpreter, statement.otherwise);
}

[[gnu::noinline]] void fileStatement(aql_interpreter &interpreter,
                                     const aql_file_statement &statement)
{
    std::string name;
    if (statement.name)
        aql_name_value(statement.name, name);
    // A null pointer tells the open functions that the statement has no name, which closes the
    // output channel or deselects the input. The input flag is tested first, so the output flags
    // have no effect beside it.
    const std::string *named = statement.name ? &name : nullptr;
    if (statement.flags & aql_file_flag::input)
        aql_open_data(interpreter, named);
    else
        aql_open_output(interpreter, named, statement.flags & aql_file_flag::error_output,
                        statement.flags & aql_file_flag::append,
                        statement.flags & aql_file_flag::overwrite);
}

[[gnu::noinline]] void substitute(const aql_substitute &statement)
{
    aql_value value, width, precision;
    aql_eval(statement.value, value);
    aql_eval(statement.width, width);
    // Without a format letter the precision expression is not evaluated at all, and the value is
    // printed in 'g' form with the precision marked as not explicit.
    if (statement.letter) {
        aql_eval(statement.precision, precision);
        aql_format_value(value, width, precision, statement.letter, true);
    } else {
        aql_format_value(value, width, precision, 'g', false);
    }
}

// The variable an assignment stores into. Its address is taken after the value is evaluated,
// since a function called on the way may move the frames.
aql_value *targetSlot(aql_interpreter &interpreter, const aql_binding &target,
                      bool throughReference)
{
    // For a reference assignment the slot leads to the variable meant, so the store goes to what
    // aql_dereference returns and not to the slot itself.
    aql_value *slot = aql_slot_address(interpreter, target);
    return throughReference ? aql_dereference(slot) : slot;
}

[[gnu::noinline]] void assignValue(aql_interpreter &interpreter, const aql_assignment &assignment,
                                   bool throughReference)
{
    aql_value value;
    // The value is completed in a local before the target is looked up, so an expression that
    // reads the target still sees its old content.
    aql_eval(interpreter, assignment.value, value);
    targetSlot(interpreter, assignment.target, throughReference)->copy(value);
}

void assign(aql_interpreter &interpreter, const aql_assignment &assignment, bool throughReference)
{
    std::int32_t integer = 0;
    // Integer expressions are stored without building an aql_value. When the operand function
    // declines, the expression is evaluated again from its start, so that function must not have
    // caused any effect before returning false.
    if (aql_integer_operand(interpreter, *assignment.value, integer)) {
        targetSlot(interpreter, assignment.target, throughReference)->set_integer(integer);
        return;
    }
    assignValue(interpreter, assignment, throughReference);
}

[[gnu::noinline]] bool conditionValue(aql_interpreter &interpreter, const aql_node *node,
                                      int error, bool &truth)
{
    aql_value value;
    aql_eval(interpreter, node, value);
    // The error number comes from the caller, 169 for a while loop and 170 for an if. On false the
    // truth argument is left untouched, so callers must test the result before relying on it.
    if (!value.is(aql_type::boolean)) {
        aql_type_error(interpreter.report, error, value.type());
        return false;
    }
    truth = value.boolean();
    return true;
}

bool condition(aql_interpreter &interpreter, const aql_node *node, int error, bool &truth)
{
    // A true result from aql_eval_comparison means it has decided the condition and set truth.
    // Otherwise the general evaluation runs, with its type check. The node is dereferenced, so it
    // must not be null.
    return aql_eval_comparison(interpreter, *node, truth) ||
           conditionValue(interpreter, node, error, truth);
}

bool ifStatement(aql_interpreter &interpreter, const aql_if_statement &statement)
{
    bool truth = false;
    // A condition that is not a boolean runs neither block; with the error reported, the program
    // goes on after the statement.
    if (!condition(interpreter, statement.condition, 170, truth))
        return false;
    const aql_statement *block = truth ? statement.then_block : statement.else_block;
    return block && executeList(interpreter, block);
}

// A loop takes an interrupt or a stop request after every round as well, so that a loop whose
// body has no statement to take it ("while true do end") can still be stopped.
bool whileLoop(aql_interpreter &interpreter, const aql_while_loop &loop)
{
    bool truth = false;
    // Two things end the loop here: a condition that is false, and one that is not a boolean,
    // which has been reported by then. Both return false, so the enclosing list goes on.
    while (condition(interpreter, loop.condition, 169, truth) && truth) {
        if (executeList(interpreter, loop.body))
            return true;
        aql_take_interrupt(interpreter);
        if (stopped(interpreter.report))
            return true;
    }
    return false;
}

[[gnu::noinline]] void sp(const aql_sp &statement)
{
    aql_value count;
    aql_eval(statement.count, count);
    // A count that is not an integer prints nothing and reports nothing here. Zero is left out as
    // well, while a negative count is handed to the sink as it is.
    if (count.is(aql_type::integer) && count.integer() != 0)
        aql_screen_sink().spaces(count.integer());
}

[[gnu::noinline]] void returnStatement(aql_interpreter &interpreter,
                                       const aql_return_statement &statement)
{
    // The frame's base slot receives the function's result. A frame without one still has the
    // expression evaluated, into the scratch value, so its effects take place.
    aql_value *result = interpreter.current_frame->base;
    aql_eval(interpreter, statement.value, result ? *result : interpreter.scratch_result);
}

[[gnu::noinline]] void qualifiedAssignment(const aql_qualified_assignment &assignment)
{
    aql_value value;
    // The right side is evaluated before the designator is handed over for storing.
    aql_eval(assignment.value, value);
    aql_designator_set(*assignment.target, value, assignment.dynamic);
}

bool runStatement(aql_interpreter &interpreter, const aql_statement &statement)
{
    switch (statement.kind) {
    case statement_kind::for_loop:
        return forLoop(interpreter, statement.for_loop);
    case statement_kind::switch_statement:
        return switchStatement(interpreter, statement.switch_statement);
    case statement_kind::output_text:
        aql_screen_sink().write({statement.output_text.begin, statement.output_text.end});
        return false;
    case statement_kind::file:
        fileStatement(interpreter, statement.file);
        return false;
    // The result of a call made as a statement goes to the scratch value and is not used here.
    // False is returned even though the function may have ended by a return statement: that return
    // ends the function's lists, not the caller's. A stop raised inside is picked up by
    // executeList afterwards.
    case statement_kind::user_call:
        aql_call_user_function(*statement.user_call.function, statement.user_call.arguments,
                               statement.user_call.depth, interpreter.scratch_result);
        return false;
    case statement_kind::substitute:
        substitute(statement.substitute);
        return false;
    // Case entries are reached through switchStatement, which reads them directly; one met in an
    // ordinary list does nothing.
    case statement_kind::case_entry:
        return false;
    case statement_kind::assignment:
    case statement_kind::reference_assignment:
        assign(interpreter, statement.assignment,
               statement.kind == statement_kind::reference_assignment);
        return false;
    case statement_kind::if_statement:
        return ifStatement(interpreter, statement.if_statement);
    case statement_kind::nl:
        aql_screen_sink().write("\n");
        return false;
    case statement_kind::sp:
        sp(statement.sp);
        return false;
    case statement_kind::while_loop:
        return whileLoop(interpreter, statement.while_loop);
    case statement_kind::return_statement:
        returnStatement(interpreter, statement.return_statement);
        // True here is not a stop: report.stop stays as it was, and the result merely unwinds the
        // lists around the return statement.
        return true;
    case statement_kind::call:
        aql_call(statement, interpreter.scratch_result);
        return false;
    case statement_kind::qualified_assignment:
        qualifiedAssignment(statement.qualified_assignment);
        return false;
    }
    return false;
}

// ---- channels

void closeChannel(aql_interpreter &interpreter, aql_channel &channel)
{
    aql_channel &other = &channel == &interpreter.output ? interpreter.error_output
                                                         : interpreter.output;
    // The file is closed only if the other channel does not write to it too; a shared one is just
    // flushed, since closing it would leave the other channel with a dead handle.
    if (channel.file && channel.file != other.file)
        std::fclose(channel.file);
    else if (channel.file)
        std::fflush(channel.file);
    // Only the channel is cleared. The file's record stays in output_files, where aql_open_output
    // looks it up to choose the mode.
    channel = {};
}

aql_output_file *outputRecord(aql_interpreter &interpreter, const std::string &name)
{
    // Names are compared as the program wrote them, before path expansion, so two spellings of one
    // path get separate records.
    for (const auto &record : interpreter.output_files)
        if (record->name == name)
            return record.get();
    return nullptr;
}

aql_input_data *dataRecord(aql_interpreter &interpreter, const std::string &name)
{
    for (const auto &record : interpreter.input_data)
        if (record->name == name)
            return record.get();
    return nullptr;
}

// The start of the line after the one that starts at the position, or null at the end.
const char *nextLineStart(const aql_input_data &data, const char *start)
{
    const void *feed = std::memchr(start, '\n', std::size_t(data.end - start));
    // A newline at the very end of the data yields the end position, not null, so a final empty
    // line counts: "a\nb\n" has line starts at offsets 0, 2 and 4.
    return feed ? static_cast<const char *>(feed) + 1 : nullptr;
}

// The prompt text with "%f" and "%n" the statement's file and line, "%l" its source line; "%"
// before another character stands for that character.
std::string promptText(const aql_interpreter &interpreter)
{
    const aql_location location = aql_source_position(interpreter, interpreter.report.current_position);
    std::string prompt;
    const std::string &pattern = interpreter.debug_prompt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A "%" that ends the pattern has no character after it and is copied as it stands.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            prompt += pattern[i];
            continue;
        }
        const char code = pattern[++i];
        if (code == 'f') {
            prompt += location.file;
            continue;
        }
        if (code == 'n') {
            prompt += std::to_string(location.line);
            continue;
        }
        if (code != 'l') {
            prompt += code;
            continue;
        }
        // Copies from the statement's own position, not from the start of its line, up to the
        // first character below a space, which includes a tab. The unsigned cast keeps bytes above
        // 127 from looking negative and ending the copy.
        for (const char *c = interpreter.report.current_position;
             c && static_cast<unsigned char>(*c) >= ' '; ++c)
            prompt += *c;
    }
    return prompt;
}

bool executeList(aql_interpreter &interpreter, const aql_statement *list)
{
    aql_report_state &report = interpreter.report;
    for (const aql_statement *statement = list; statement; statement = statement->next) {
        // Set before anything else, since the debug prompt takes the file, line and source text it
        // shows from this position.
        report.current_position = statement->position;
        aql_take_interrupt(interpreter);
        if (interpreter.step_mode) {
            aql_debug_prompt(*statement);
            // Taken a second time because an interrupt may have come while the prompt was waiting
            // for its answer.
            aql_take_interrupt(interpreter);
        }
        // A stop set by an interrupt or by "q" at the prompt skips the statement, and the test
        // below then ends the list. A true result returns directly, without calling stopped, so a
        // nested list that already reported its stop does not report it again here.
        if (report.stop == 0 && runStatement(interpreter, *statement))
            return true;
        if (stopped(report))
            return true;
    }
    return false;
}

} // namespace

bool aql_execute(const aql_statement *list)
{
    // The current interpreter is dereferenced without a test, so one must be set. A null list runs
    // nothing and gives false.
    return executeList(*aql_current_interpreter(), list);
}

bool aql_execute(aql_interpreter &interpreter, const aql_statement *list)
{
    return executeList(interpreter, list);
}

void aql_format_value(const aql_value &value, const aql_value &width, const aql_value &precision,
                      char letter, bool explicit_precision)
{
    aql_screen_output &sink = aql_screen_sink();
    sink.set_reports(&aql_current_interpreter()->report);
    // A width that is not an integer becomes 0 and a precision that is not one becomes -1. This
    // covers parts the statement leaves out, because a null node evaluates to an invalid value.
    sink.print_value(value, width.is(aql_type::integer) ? width.integer() : 0,
                     precision.is(aql_type::integer) ? precision.integer() : -1, letter,
                     explicit_precision, true);
}

void aql_output_line(std::string_view line)
{
    aql_interpreter *interpreter = aql_current_interpreter();
    // The destinations are tried in order: the opened output file, the interpreter's screen hook,
    // then standard output, which also serves when there is no interpreter. Only standard output
    // is flushed at once; text for a file may wait in its buffer until the channel is closed.
    if (interpreter && interpreter->output.file) {
        std::fwrite(line.data(), 1, line.size(), interpreter->output.file);
    } else if (interpreter && interpreter->screen) {
        interpreter->screen(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
}

void aql_open_output(aql_interpreter &interpreter, const std::string *name, bool error_output,
                     bool append, bool overwrite)
{
    aql_channel &channel = error_output ? interpreter.error_output : interpreter.output;
    if (!error_output) {
        aql_screen_output &sink = aql_screen_sink();
        // Text still held by the sink was printed for the old destination, so it must leave before
        // the channel is closed. Error output does not pass this way and needs no flush.
        sink.flush_to(sink.position());
    }
    closeChannel(interpreter, channel);
    // Without a name the work is done: the channel is empty, and ordinary output falls back to the
    // screen hook or standard output.
    if (!name)
        return;
    const char *mode = "w";
    aql_output_file *record = outputRecord(interpreter, *name);
    if (record) {
        // A name seen before is continued unless overwriting is asked for, so opening "out",
        // closing it and opening it again appends to the earlier output. The append flag counts
        // only for a name without a record, and the overwrite flag only for one with a record.
        mode = overwrite ? "w" : "a";
    } else {
        auto made = std::make_unique<aql_output_file>();
        made->name = *name;
        made->dev_null = *name == "/dev/null";
        record = made.get();
        interpreter.output_files.push_back(std::move(made));
        mode = append ? "a" : "w";
        if (aql_verbose())
            aql_diagnostic_print((error_output ? "---- writing error messages on file : "
                                               : "---- writing output on file : ") +
                                 *name + "\n");
    }
    const std::string path = fut_expand_path(*name);
    // The permission check is made on the expanded path, the one opened below, while messages show
    // the name as written. After a refusal or a failed open the channel stays empty, as
    // closeChannel left it.
    if (!record->dev_null && !aql_may_write(path)) {
        aql_runtime_error_operand(interpreter.report, 197, *name);
        return;
    }
    std::FILE *file = std::fopen(path.c_str(), mode);
    if (!file) {
        aql_runtime_error_operand(interpreter.report, 133, *name);
        return;
    }
    // The channel only borrows the record; output_files owns it.
    channel = {file, record};
}

void aql_open_data(aql_interpreter &interpreter, const std::string *name)
{
    // Cleared first, so a missing name or a file that cannot be read leaves no input selected.
    // Data loaded earlier stays in its record.
    interpreter.current_input = nullptr;
    if (!name)
        return;
    if (aql_input_data *record = dataRecord(interpreter, *name)) {
        // The file is not read again and its cursor is not moved, so reading resumes where it
        // stopped when the program last used this name.
        interpreter.current_input = record;
        return;
    }
    auto reader = std::make_unique<fut_file>(*name);
    if (!reader->text()) {
        // No record is kept, so a later file statement tries the file again.
        aql_runtime_error_operand(interpreter.report, 134, *name);
        return;
    }
    auto record = std::make_unique<aql_input_data>();
    record->name = *name;
    record->begin = reader->text();
    record->end = record->begin + reader->size();
    record->cursor = record->begin;
    // begin, end and cursor point into text held by the reader, so the record must keep the reader
    // for as long as it is used.
    record->reader = std::move(reader);
    if (aql_verbose())
        aql_diagnostic_print("---- loading data file " + *name + " in memory\n");
    // Taken before the move: the record lives on the heap, and its address stays the same when the
    // vector takes over the pointer.
    interpreter.current_input = record.get();
    interpreter.input_data.push_back(std::move(record));
}

void aql_name_value(const aql_node *expression, std::string &name)
{
    aql_value value;
    aql_eval(expression, value);
    if (value.is(aql_type::string)) {
        name = value.string().view();
        return;
    }
    // Clears whatever the caller's string held, so an earlier name cannot be mistaken for the
    // result when error 135 is reported.
    name.clear();
    aql_runtime_error(aql_current_interpreter()->report, 135);
}

bool aql_data_line_start(std::int32_t line)
{
    aql_input_data *data = aql_current_interpreter()->current_input;
    if (!data || line < 1)
        return false;
    // A table filled as far as it has been needed: entry i is the start of line i + 1, in
    // ascending order, and entry 0 is the start of the data. aql_data_cursor_line shares it, and
    // both rely on that order.
    std::vector<const char *> &starts = data->line_starts;
    if (starts.empty())
        starts.push_back(data->begin);
    while (starts.size() < std::size_t(line)) {
        const char *next = nextLineStart(*data, starts.back());
        // The data has fewer lines than asked for. The cursor keeps its place, and the starts
        // found so far stay in the table.
        if (!next)
            return false;
        starts.push_back(next);
    }
    data->cursor = starts[std::size_t(line) - 1];
    return true;
}

std::int32_t aql_data_cursor_line()
{
    aql_input_data *data = aql_current_interpreter()->current_input;
    if (!data)
        return -1;
    std::vector<const char *> &starts = data->line_starts;
    if (starts.empty())
        starts.push_back(data->begin);
    // Extends the table until its last start lies beyond the cursor or the data has no further
    // line, so that the search below sees all starts up to the cursor.
    while (starts.back() <= data->cursor) {
        const char *next = nextLineStart(*data, starts.back());
        if (!next)
            break;
        starts.push_back(next);
    }
    // The number of starts at or before the cursor is its line, counted from 1. For "a\nb\n" with
    // the cursor at offset 2 the starts are 0, 2 and 4; two of them are not beyond it, so the line
    // is 2.
    return std::int32_t(std::upper_bound(starts.begin(), starts.end(), data->cursor) -
                        starts.begin());
}

namespace {

// Shows the prompt and reads one answer through the read-line hook.
std::string readAnswer(const std::string &prompt)
{
    // The zero fill makes the answer an empty string if the hook writes nothing.
    std::array<char, 1001> buffer{};
    aql_read_line_function()(prompt.c_str(), buffer.data());
    return buffer.data();
}

// "[expression]" at the debug prompt: shows the expression's value and waits for a line.
void showExpression(aql_interpreter &interpreter, const std::string &rest)
{
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) {
        // The text serves as a message here and the answer is thrown away; waiting for a line
        // gives the user time to read it.
        readAnswer("unrecognised debug option > ");
        return;
    }
    aql_value value;
    // The expression runs up to the first closing bracket and what follows is ignored: from "x+1]
    // rest" only "x+1" is evaluated.
    aql_eval_text(interpreter, rest.substr(0, close).c_str(), value);
    // A printer of its own keeps the value out of the program's screen output; the formatted text
    // is then taken from it to form a prompt.
    aql_output printer;
    printer.print_value(value, 0, -1, 'g', false, false);
    readAnswer(std::string(printer.pending()) + " > ");
}

} // namespace

void aql_debug_prompt(const aql_statement &)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    for (;;) {
        const std::string line = readAnswer(promptText(interpreter));
        const std::size_t start = line.find_first_not_of(" \t");
        // An empty or blank answer runs the one statement, and the next statement prompts again
        // because step_mode is still set.
        if (start == std::string::npos)
            return;
        // Only the first character that is not blank decides, so "go" acts like "g". Showing an
        // expression or giving an unknown answer returns to the prompt without running the
        // statement.
        const char answer = line[start];
        if (answer == '[') {
            showExpression(interpreter, line.substr(start + 1));
            continue;
        }
        if (answer == 'g' || answer == 'q') {
            // The hook is called with a null buffer, so an installed hook must accept a call that
            // wants no answer back.
            aql_read_line_function()("", nullptr);
            if (answer == 'g') {
                interpreter.step_mode = false;
            } else {
                // executeList finds the stop as soon as the prompt returns, so the statement on
                // show is not run. The value 1 ends the program without error 171.
                interpreter.report.stop = 1;
                interpreter.quit = true;
                interpreter.report.return_code = -1;
            }
            return;
        }
        readAnswer("unrecognised debug option > ");
    }
}
