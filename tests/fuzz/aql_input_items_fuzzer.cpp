// The readers of an aql program's input data: the input is the data file's text, and its first
// bytes also choose the calls (get, relget, line and the parse_ builtins) and their arguments.
// Whatever the text holds, the cursor stays within it, the text keeps its length, the cursor's
// line is a line of the text, and parse_line, while it answers a line, moves on.

#include "aql/execute.h"
#include "aql/interpreter.h"
#include "aql/standard_input.h"
#include "aql/system.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t maxCalls = 16;
constexpr int rounds = 3;

void call(aql_builtin_handler handler, std::vector<aql_value> arguments, aql_value &result)
{
    result.set_invalid();
    handler(aql_current_builtin_context(), arguments.data(),
            static_cast<std::int32_t>(arguments.size()), result);
}

aql_value integer(std::int32_t n)
{
    aql_value value;
    value.set_integer(n);
    return value;
}

aql_value text(std::string_view bytes)
{
    aql_value value;
    value.set_string(aql_string(bytes));
    return value;
}

// The call the byte chooses, with an argument it chooses too.
void callFor(std::uint8_t byte, const std::string &input, aql_value &result)
{
    static const std::int32_t numbers[] = {0, 1, -1, 2, -2, 3,
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()};
    const std::int32_t n = numbers[(byte / 12) % std::size(numbers)];
    // The keyword: the last three bytes of the input, zero bytes and all.
    const std::string_view word =
        std::string_view(input).substr(input.size() - std::min<std::size_t>(input.size(), 3));
    switch (byte % 12) {
    case 0: call(aql_builtin_get, {}, result); break;
    case 1: call(aql_builtin_get, {integer(n)}, result); break;
    case 2: call(aql_builtin_relget, {integer(n)}, result); break;
    case 3: call(aql_builtin_line, {}, result); break;
    case 4: call(aql_builtin_parse_keyword, {text(word)}, result); break;
    case 5: call(aql_builtin_parse_name, {}, result); break;
    case 6: call(aql_builtin_parse_number, {}, result); break;
    case 7: call(aql_builtin_parse_line, {}, result); break;
    case 8: call(aql_builtin_parse_back_blanks, {}, result); break;
    case 9: call(aql_builtin_parse_move, {integer(n)}, result); break;
    case 10: call(aql_parse_string, {}, result); break;
    default: call(aql_parse_comment, {}, result); break;
    }
}

void checkCursor(const aql_input_data &data, std::size_t size, std::int64_t lines)
{
    if (data.end - data.begin != std::ptrdiff_t(size))
        fuzz::finding("the data changed its length");
    if (data.cursor < data.begin || data.cursor > data.end)
        fuzz::finding("the cursor left the data");
    const std::int32_t line = aql_data_cursor_line();
    if (line < 1 || line > lines)
        fuzz::finding("the cursor's line is no line of the data");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    aql_set_message_hook([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::fs::path file = fuzz::runFolder() / "input.dat";
    fuzz::writeFile(file, data, size);
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::int64_t lines = std::count(input.begin(), input.end(), '\n') + 1;

    aql_interpreter interpreter;
    interpreter.messages_off = true;
    aql_entered entered(interpreter);
    const std::string name = file.string();
    aql_open_data(interpreter, &name);
    if (!interpreter.current_input)
        fuzz::finding("the data file was not opened");
    const aql_input_data &record = *interpreter.current_input;

    aql_value result;
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < std::min(size, maxCalls); ++i) {
            callFor(data[i], input, result);
            checkCursor(record, size, lines);
        }
    for (;;) {
        const char *before = record.cursor;
        call(aql_builtin_parse_line, {}, result);
        checkCursor(record, size, lines);
        if (!result.is(aql_type::string))
            break;
        if (record.cursor <= before)
            fuzz::finding("parse_line answered a line without moving on");
    }
    return 0;
}
