/*
 * Turns a program name into a path, reads that file and parses it into a statement tree.
 * aql_make_parser installs aql_load_program as the parser's include callback, so an include
 * statement reenters the loader with the same interpreter. The shared state is the interpreter's
 * current file path, which is switched for the length of a parse and put back afterwards.
 */
#include "aql/program_files.h"

#include "aql/lexer.h"
#include "aql/system.h"

namespace {

// A program stored enciphered begins with the word "key".
bool enciphered(char *text)
{
    char *cursor = text;
    return aql_lex_keyword(cursor, "key");
}

} // namespace

bool &aql_verbose()
{
    static bool verbose = false;
    return verbose;
}

std::string aql_resolve_path(const std::string &current_file, const std::string &name)
{
    if (name.empty() || name[0] != '!')
        return name;
    std::string rest = name.substr(1);
    // One slash and then one backslash are dropped: "!/a.aql" read from "lib/main.aql" becomes
    // "lib/a.aql".
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    if (!rest.empty() && rest[0] == '\\')
        rest.erase(0, 1);
    const std::size_t slash = current_file.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : current_file.substr(0, slash + 1);
    return folder + rest;
}

int aql_load_program(aql_interpreter &interpreter, aql_parser &parser, const std::string &name,
                     aql_statement *&list, aql_scope &scope)
{
    list = nullptr;
    const std::string path = aql_resolve_path(interpreter.current_file_path, name);
    const std::string previous_file = interpreter.current_file_path;
    // Set before the parse, since a "!name" include inside this file is resolved against it.
    interpreter.current_file_path = path;

    char *text = nullptr;
    // A file that cannot be read takes up a place in the table too.
    if (interpreter.include_table.size() < aql_max_files) {
        interpreter.include_table.push_back(std::make_unique<fut_file>(path));
        text = interpreter.include_table.back()->writable_text();
    } else {
        aql_diagnostic_print("aql --- too many include files\n");
    }
    if (text && aql_verbose())
        aql_diagnostic_print("---- reading from " + path + "\n");

    int result = -3;
    if (text && enciphered(text)) {
        aql_message_routine("aql: " + path + " is an enciphered program, which cannot be read");
    } else if (text) {
        result = aql_parse_text_block(parser, text, list, scope);
    }

    interpreter.current_file_path = previous_file;
    return result;
}

aql_parser aql_make_parser(aql_interpreter &interpreter)
{
    aql_parser parser(interpreter.report, interpreter.tree, interpreter.globals);
    parser.delimiter = interpreter.delimiter;
    parser.comma_decimal = interpreter.comma_decimal;
    // Captured as a bare pointer, so the interpreter must outlive the parser.
    aql_interpreter *owner = &interpreter;
    parser.include = [owner](aql_parser &self, const char *name, aql_statement *&list,
                             aql_scope &scope) {
        return aql_load_program(*owner, self, name, list, scope);
    };
    return parser;
}
