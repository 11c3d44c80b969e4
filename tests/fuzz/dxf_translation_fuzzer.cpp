// The DXF translator: the input is read as a DXF drawing and translated into an aql import
// program. Whatever the bytes, the translation ends within its bounds, the program holds one call
// a line, and a program of up to parsedLines lines parses: no text of the drawing reaches the
// program as anything but a string. (Parsing takes its time per line; the expansion of inserts
// up to the element bound would make each such input take many seconds.) The reading of a large
// ENTITIES section in parts on several threads is tried on the section of every input, in parts
// of a few lines.

#include "aql/parser.h"
#include "dxf_entity_chunks.h"
#include "dxf_translation.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The bounds of the translation are what is under test, not their size: a tenth of them keeps an
// input that reaches them within the fuzzer's time under the sanitizers.
constexpr C_dxf_bounds fuzzBounds{maxElements / 10, maxVisits / 10};

constexpr long parsedLines = 20000;

constexpr std::size_t fuzzPartSize = 64;

// A call whose element a later call takes up is kept in a variable "b<number>".
void skipVariable(std::string_view &line)
{
    if (!line.starts_with('b'))
        return;
    std::size_t digits = 1;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits > 1 && line.substr(digits).starts_with(" = "))
        line.remove_prefix(digits + 3);
}

// Only the calls the translator writes, one a line, and the origin point first.
bool onlyCalls(const std::string &program)
{
    std::string_view rest(program);
    if (!rest.starts_with("o = DTCreatePointOrigin()\n"))
        return false;
    rest.remove_prefix(rest.find('\n') + 1);
    while (!rest.empty()) {
        skipVariable(rest);
        if (!rest.starts_with("DTCreate"))
            return false;
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return false;
        rest.remove_prefix(end + 1);
    }
    return true;
}

// The objects of the section read in parts; a failure to read a part is thrown to the one who
// takes them.
void readEntitiesInParts(std::string_view dxf)
{
    const std::optional<C_entities_span> section = entitiesSection(dxf);
    if (!section)
        return;
    C_entity_chunks chunks(dxf, *section, dxfLineCount(dxf), fuzzPartSize);
    try {
        chunks.replay([](const C_dxf_event &) {});
    } catch (const std::exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::installErrorHook();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view dxf(reinterpret_cast<const char *>(data), size);
    readEntitiesInParts(dxf);
    const std::optional<std::string> program = translateDxf(dxf, fuzzBounds);
    if (!program)
        return 0;
    if (!onlyCalls(*program))
        fuzz::finding("the program holds a line that is not one call");
    if (std::count(program->begin(), program->end(), '\n') > parsedLines)
        return 0;
    std::vector<char> text(program->begin(), program->end());
    text.push_back(0);
    aql_report_state report;
    aql_statement_tree tree;
    aql_global_table globals;
    aql_scope root;
    aql_parser parser(report, tree, globals);
    aql_statement *list = nullptr;
    if (aql_parse_text_block(parser, text.data(), list, root) != 0)
        fuzz::finding("the translated program does not parse");
    return 0;
}
