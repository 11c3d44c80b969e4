#include "aql/standard_input.h"

#include "aql/errors.h"
#include "aql/execute.h"
#include "aql/expressions.h"
#include "aql/interpreter.h"
#include "aql/lexer.h"
#include "aql/messages.h"
#include "aql/system.h"
#include "aql/text_scan.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace {

aql_input_data *currentInput()
{
    aql_interpreter *interpreter = aql_current_interpreter();
    return interpreter ? interpreter->current_input : nullptr;
}

// The cursor in the data's own copy of its file, which the readers may change in place: a
// quoted text is decoded over its source bytes.
char *writableCursor(aql_input_data &data)
{
    return data.reader->writable_text() + (data.cursor - data.begin);
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) <= 22;
}

// Reading a quoted text decodes it over its own bytes. In the input data that would change the
// text for the next read of the same item, and a line feed decoded out of an escape would start
// a new line in the middle of one. So the bytes a quoted item can change, from its opening quote
// after the blanks up to the first control byte that no backslash takes (where a quoted text ends
// at the latest), are kept and put back once the item has been read.
class KeptItemBytes
{
public:
    explicit KeptItemBytes(char *cursor) : start(aql_skip_blanks(cursor))
    {
        if (*start != '"')
            return;
        char *end = start + 1;
        while (!isControl(*end))
            end += end[0] == '\\' && end[1] != 0 ? 2 : 1;
        bytes.assign(start, end);
    }
    ~KeptItemBytes() { std::copy(bytes.begin(), bytes.end(), start); }
    KeptItemBytes(const KeptItemBytes &) = delete;
    KeptItemBytes &operator=(const KeptItemBytes &) = delete;

private:
    char *start;
    std::string bytes;
};

// No data item ends with a space or a byte of code 22 or less (a word ends before them), so
// giving these back never reaches into the item.
bool skippedBehindItem(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || (byte >= 1 && byte <= 22);
}

// The end of the line that begins at the cursor: its first carriage return or line feed, or the
// end of the text.
const char *lineEnd(const aql_input_data &data)
{
    const char *end = data.cursor;
    while (end < data.end && *end != '\r' && *end != '\n')
        ++end;
    return end;
}

// An item that is no constant is an expression within the rest of the line. It is parsed from a
// copy, since parsing decodes its string constants in place; decoding keeps the length, so the
// cursor moves by as much in the data.
void readExpression(aql_interpreter &interpreter, const aql_input_data &data, char *&cursor,
                    aql_value &result)
{
    std::string copy(data.cursor, std::size_t(lineEnd(data) - data.cursor));
    char *end = copy.data();
    aql_value_of_text(interpreter, end, result, false, false);
    cursor += end - copy.data();
}

// Reads the data item at the cursor; the cursor then stands right after the item: the blanks
// the readers skipped behind it are given back, but not beyond where the cursor started.
void readItem(aql_interpreter &interpreter, aql_input_data &data, aql_value &result)
{
    char *const start = writableCursor(data);
    char *cursor = start;
    bool constant = false;
    {
        const KeptItemBytes kept(start);
        constant = aql_constant_of_text(interpreter, cursor, result, false);
    }
    if (!constant)
        readExpression(interpreter, data, cursor, result);
    while (cursor > start && skippedBehindItem(cursor[-1]))
        --cursor;
    data.cursor = cursor;
}

// The input data for a parse_ builtin given the right number of arguments; otherwise the error
// is reported and the answer is null.
aql_input_data *parseInput(aql_builtin_context &context, bool argumentsRight, int error)
{
    aql_input_data *data = argumentsRight ? currentInput() : nullptr;
    if (!data)
        aql_runtime_error(*context.state, error);
    return data;
}

// The same for the builtins whose wrong arguments only tell what they accept.
aql_input_data *parseInputOrDiagnostic(bool argumentsRight, std::string_view validArguments)
{
    aql_input_data *data = argumentsRight ? currentInput() : nullptr;
    if (!data)
        aql_diagnostic(nullptr, 189, aql_severity, aql_error_text(189), validArguments);
    return data;
}

// Behind the line end at the position: a carriage return and a line feed together count as one.
const char *pastLineEnd(const aql_input_data &data, const char *position)
{
    if (position == data.end)
        return position;
    if (*position == '\r' && position + 1 < data.end && position[1] == '\n')
        return position + 2;
    return position + 1;
}

} // namespace

void aql_builtin_get(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count > 1) {
        aql_runtime_error(*context.state, 52);
        return;
    }
    aql_interpreter *interpreter = aql_current_interpreter();
    if (count == 1 && (!currentInput() || !arguments[0].is(aql_type::integer) ||
                       !aql_data_line_start(arguments[0].integer()))) {
        aql_runtime_error(*context.state, 51);
        return;
    }
    if (!interpreter)
        return;
    if (aql_input_data *data = interpreter->current_input)
        readItem(*interpreter, *data, result);
    else
        aql_read_value(*interpreter, "> ", result);
}

void aql_builtin_relget(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                        aql_value &result)
{
    aql_input_data *data = currentInput();
    if (count != 1 || !arguments[0].is(aql_type::integer) || !data) {
        aql_runtime_error(*context.state, 57);
        return;
    }
    const std::int32_t line = aql_data_cursor_line();
    const std::int64_t wanted = std::int64_t(line) + arguments[0].integer();
    aql_data_line_start(line);
    if (wanted < 1 || wanted > std::numeric_limits<std::int32_t>::max() ||
        !aql_data_line_start(std::int32_t(wanted)))
        return;
    readItem(*aql_current_interpreter(), *data, result);
}

void aql_builtin_line(aql_builtin_context &context, aql_value *, std::int32_t count,
                      aql_value &result)
{
    if (count != 0) {
        aql_runtime_error(*context.state, 58);
        return;
    }
    if (currentInput())
        result.set_integer(aql_data_cursor_line());
}

void aql_builtin_read(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                      aql_value &result)
{
    if (count != 1 || !arguments[0].is(aql_type::string)) {
        aql_runtime_error(*context.state, 35);
        return;
    }
    if (aql_interpreter *interpreter = aql_current_interpreter())
        aql_read_value(*interpreter, aql_value_text(arguments[0]), result);
}

void aql_builtin_parse_keyword(aql_builtin_context &context, aql_value *arguments,
                               std::int32_t count, aql_value &result)
{
    aql_input_data *data =
        parseInput(context, count == 1 && arguments[0].is(aql_type::string), 53);
    if (!data)
        return;
    char *cursor = writableCursor(*data);
    const bool found = aql_lex_keyword(cursor, arguments[0].string().view());
    data->cursor = cursor;
    result.set_boolean(found);
}

void aql_builtin_parse_name(aql_builtin_context &context, aql_value *, std::int32_t count,
                            aql_value &result)
{
    aql_input_data *data = parseInput(context, count == 0, 54);
    if (!data)
        return;
    char *cursor = writableCursor(*data);
    aql_name_buffer name;
    const bool found = aql_lex_name(cursor, name);
    data->cursor = cursor;
    if (found)
        result.set_string(name.data());
}

void aql_builtin_parse_number(aql_builtin_context &context, aql_value *, std::int32_t count,
                              aql_value &result)
{
    aql_input_data *data = parseInput(context, count == 0, 56);
    if (!data)
        return;
    char *cursor = writableCursor(*data);
    std::int32_t integer = 0;
    double real = 0;
    const aql_number_kind kind =
        aql_lex_number(cursor, integer, real, aql_current_interpreter()->comma_decimal);
    data->cursor = cursor;
    if (kind == aql_number_kind::integer)
        result.set_integer(integer);
    else if (kind == aql_number_kind::real)
        result.set_real(real);
}

void aql_builtin_parse_line(aql_builtin_context &context, aql_value *, std::int32_t count,
                            aql_value &result)
{
    aql_input_data *data = parseInput(context, count == 0, 55);
    if (!data || data->cursor >= data->end)
        return;
    const char *end = lineEnd(*data);
    result.set_string(aql_string(std::string_view(data->cursor, std::size_t(end - data->cursor))));
    data->cursor = pastLineEnd(*data, end);
}

void aql_builtin_parse_back_blanks(aql_builtin_context &, aql_value *, std::int32_t count,
                                   aql_value &)
{
    aql_input_data *data = parseInputOrDiagnostic(count == 0, "parse_back_blanks()");
    if (!data)
        return;
    while (data->cursor > data->begin && data->cursor[-1] == ' ')
        --data->cursor;
}

void aql_builtin_parse_move(aql_builtin_context &, aql_value *arguments, std::int32_t count,
                            aql_value &)
{
    aql_input_data *data = parseInputOrDiagnostic(
        count == 1 && arguments[0].is(aql_type::integer), "parse_move(integer)");
    if (!data)
        return;
    const std::int64_t offset = (data->cursor - data->begin) + std::int64_t(arguments[0].integer());
    if (offset >= 0 && offset <= data->end - data->begin)
        data->cursor = data->begin + offset;
}

void aql_parse_string(aql_builtin_context &context, aql_value *, std::int32_t count,
                      aql_value &result)
{
    aql_input_data *data = parseInput(context, count == 0, 88);
    if (!data)
        return;
    char *cursor = writableCursor(*data);
    const KeptItemBytes kept(cursor);
    char *begin = nullptr;
    char *end = nullptr;
    if (!aql_read_quoted(cursor, begin, end, ' '))
        return;
    result.set_string(aql_string(std::string_view(begin, std::size_t(end - begin))));
    data->cursor = cursor;
}

void aql_read_string(aql_builtin_context &context, aql_value *arguments, std::int32_t count,
                     aql_value &result)
{
    if (count > 1 || (count == 1 && !arguments[0].is(aql_type::string))) {
        aql_runtime_error(*context.state, 89);
        return;
    }
    std::array<char, aql_read_line_size> line{};
    aql_read_line_function()(count == 1 ? aql_value_text(arguments[0]) : " > ", line.data());
    line.back() = 0;   // a hook that filled the whole buffer still leaves a terminated text
    const char *begin = line.data();
    while (*begin != 0 && isControl(*begin))
        ++begin;
    const char *end = std::find_if(begin, std::as_const(line).end(), isControl);
    result.set_string(aql_string(std::string_view(begin, std::size_t(end - begin))));
}

void aql_parse_comment(aql_builtin_context &context, aql_value *, std::int32_t count,
                       aql_value &result)
{
    aql_input_data *data = parseInput(context, count == 0, 90);
    if (!data)
        return;
    char *const start = writableCursor(*data);
    char *cursor = start;
    aql_skip_blanks(cursor);
    data->cursor = cursor;
    result.set_boolean(std::any_of(start, cursor, [](char c) { return !aql_is_blank(c); }));
}
