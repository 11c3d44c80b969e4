// The lexer on aql program text: the input, up to its first NUL, is read from start to end as
// the parser reads it, choosing the lexical routine by the character at the cursor (output text,
// string constant, number, name, keyword). Every routine keeps the cursor inside the text and
// the text its terminator and its line count; the scan ends at the end of the text.

#include "aql/lexer.h"
#include "aql/text_scan.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool starts_number(const char *cursor)
{
    const char c = cursor[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' ||
           (c == '.' && cursor[1] >= '0' && cursor[1] <= '9');
}

// One lexical step at a statement's or a token's start, as the parser would take it.
void lex_one(aql_report_state &state, char *&cursor, char delimiter, bool comma_decimal)
{
    char *begin = nullptr;
    char *end = nullptr;
    if (*cursor == delimiter) {
        aql_lex_output_text(cursor, delimiter, begin, end);
        if (begin > end)
            fuzz::finding("output text ends before it begins");
        return;
    }
    if (*cursor == '/') {
        aql_lex_statement_comments(state, cursor);
        return;
    }
    if (*cursor == '"') {
        aql_lex_string_constant(state, cursor, begin, end);
        return;
    }
    std::int32_t integer = 0;
    double real = 0;
    if (starts_number(cursor) &&
        aql_lex_number_constant(state, cursor, integer, real, comma_decimal) != aql_number_kind::none)
        return;
    aql_name_buffer name;
    if (aql_lex_name(cursor, name)) {
        if (name[aql_name_size - 1] != 0)
            fuzz::finding("a name filled its buffer");
        return;
    }
    char buffer[8];
    if (*cursor == '(' && aql_lex_bracketed(cursor, '(', buffer, sizeof buffer))
        return;
    aql_string text;
    if (*cursor == '|' && aql_lex_delimited(cursor, '|', text))
        return;
    if (!aql_lex_keyword(cursor, "**") && *cursor != 0) {
        ++cursor; // a byte no routine takes: the parser would report it and move on
        aql_skip_blanks(cursor);
    }
}

void checkLexer(std::vector<char> &text, char delimiter, bool comma_decimal)
{
    const size_t size = std::strlen(text.data());
    char *const start = text.data();
    char *const last = start + size;
    const int lines = aql_source_line(start, last);

    aql_report_state state;
    state.source = std::string_view(start, size);
    char *cursor = start;
    aql_skip_blanks(cursor);
    while (*cursor) {
        char *before = cursor;
        lex_one(state, cursor, delimiter, comma_decimal);
        if (cursor < start || cursor > last)
            fuzz::finding("the cursor left the text");
        if (cursor < before)
            fuzz::finding("the cursor moved back");
        if (cursor == before) {
            ++cursor; // a number that is none, e.g. "1e", leaves the cursor on its rest
            aql_skip_blanks(cursor);
        }
    }
    if (cursor != last || *last != 0)
        fuzz::finding("the scan did not end at the end of the text");
    if (aql_source_line(start, last) != lines)
        fuzz::finding("lexing moved the line numbers");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

// The first byte chooses the delimiter and the comma_decimal setting; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = (data[0] & 1) ? '#' : '`';
    const bool comma_decimal = (data[0] & 2) != 0;
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::vector<char> text(input.c_str(), input.c_str() + std::strlen(input.c_str()) + 1);
    checkLexer(text, delimiter, comma_decimal);
    return 0;
}
