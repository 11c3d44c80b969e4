// The scanning of aql program text: the input, up to its first NUL, is a text that is scanned
// from start to end as the lexer does it, skipping comments and reading one item after another
// in place. Every item lies inside the text, the cursor only moves forward and never past the
// end, the text keeps its terminator, and the line of its end stays the same.

#include "aql/aql_string.h"
#include "aql/text_scan.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void checkScan(std::vector<char> &text)
{
    const size_t size = std::strlen(text.data());
    char *const start = text.data();
    char *const last = start + size;
    const int lines = aql_source_line(start, last);

    char *cursor = start;
    while (*cursor) {
        aql_skip_comments(cursor);
        if (cursor < start || cursor > last)
            fuzz::finding("the comment skipper left the text");
        if (*cursor == 0)
            break;
        char *begin = nullptr;
        char *end = nullptr;
        char *before = cursor;
        aql_read_quoted(cursor, begin, end, ' ');
        if (cursor < before || cursor > last || begin < before || end < begin || end > cursor)
            fuzz::finding("an item or the cursor lies outside the text");
        // What the interpreter does with a decoded text: a string of exactly its bytes.
        const aql_string item(std::string_view(begin, static_cast<size_t>(end - begin)));
        if (item.length() != end - begin)
            fuzz::finding("a decoded item lost bytes");
        if (cursor == before)
            fuzz::finding("the cursor stands still inside the text");
    }
    if (cursor != last || *last != 0)
        fuzz::finding("the scan did not end at the end of the text");
    if (aql_source_line(start, last) != lines)
        fuzz::finding("decoding moved the line numbers");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::vector<char> text(input.c_str(), input.c_str() + std::strlen(input.c_str()) + 1);
    checkScan(text);
    return 0;
}
