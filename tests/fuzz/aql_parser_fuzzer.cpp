// The parser on aql program text: the input, up to its first NUL, is parsed as a program whose
// include statements read the same text again (one level deep). Whatever the text, parsing
// ends, every statement's position lies inside its text, and the return code is 0, -1 or -2.

#include "aql/parser.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void checkPositions(const aql_statement *list, const char *begin, const char *end, int depth = 0)
{
    for (const aql_statement *s = list; s; s = s->next) {
        if (s->position < begin || s->position > end)
            fuzz::finding("a statement's position lies outside its text");
        if (depth > aql_max_nesting)
            fuzz::finding("blocks nest deeper than the limit");
        switch (s->kind) {
        case aql_statement_kind::if_statement:
            checkPositions(s->if_statement.then_block, begin, end, depth + 1);
            checkPositions(s->if_statement.else_block, begin, end, depth + 1);
            break;
        case aql_statement_kind::while_loop:
            checkPositions(s->while_loop.body, begin, end, depth + 1);
            break;
        case aql_statement_kind::for_loop:
            checkPositions(s->for_loop.body, begin, end, depth + 1);
            break;
        default:
            break;
        }
    }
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
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    std::vector<char> text(input.c_str(), input.c_str() + std::strlen(input.c_str()) + 1);
    const std::vector<char> original = text;
    std::vector<std::vector<char>> included;

    aql_report_state report;
    aql_statement_tree tree;
    aql_global_table globals;
    aql_scope root;
    aql_parser parser(report, tree, globals);
    parser.delimiter = (data[0] & 1) ? '#' : '`';
    parser.comma_decimal = (data[0] & 2) != 0;
    parser.include = [&](aql_parser &, const char *, aql_statement *&list, aql_scope &scope) {
        if (!included.empty())
            return -3;
        included.push_back(original);
        return aql_parse_text_block(parser, included.back().data(), list, scope);
    };
    aql_statement *list = nullptr;
    const int result = aql_parse_text_block(parser, text.data(), list, root);
    if (result != 0 && result != -1 && result != -2)
        fuzz::finding("parsing answered a return code a program cannot have");
    if (included.empty())
        checkPositions(list, text.data(), text.data() + text.size() - 1);
    return 0;
}
