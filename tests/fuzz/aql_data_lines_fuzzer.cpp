// The line index of an aql program's input data: the input is the data file's text. Every line
// the index finds starts at the text's start or after a line feed, asking for a line moves the
// cursor there and the cursor's line is that line again, and the text has exactly one line more
// than it has line feeds.

#include "aql/execute.h"
#include "aql/interpreter.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    aql_interpreter interpreter;
    aql_entered entered(interpreter);
    auto record = std::make_unique<aql_input_data>();
    record->begin = text.data();
    record->end = text.data() + text.size();
    record->cursor = record->begin;
    interpreter.current_input = record.get();

    const auto feeds = std::count(text.begin(), text.end(), '\n');
    // Ask for the lines out of order: every third line first, then all of them.
    for (std::int32_t line = 1; line <= feeds + 2; line += 3)
        aql_data_line_start(line);
    for (std::int32_t line = 1; line <= feeds + 2; ++line) {
        const bool found = aql_data_line_start(line);
        if (found != (line <= feeds + 1))
            fuzz::finding("the data has a line more than it has line feeds");
        if (!found)
            continue;
        const char *cursor = record->cursor;
        if (cursor < record->begin || cursor > record->end)
            fuzz::finding("a line starts outside the data");
        if (cursor != record->begin && cursor[-1] != '\n')
            fuzz::finding("a line starts elsewhere than after a line feed");
        if (aql_data_cursor_line() != line)
            fuzz::finding("the cursor's line is not the line asked for");
    }
    return 0;
}
