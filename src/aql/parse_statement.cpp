/*
 * Turns script text into linked lists of statement nodes by recursive descent, with one cursor
 * that the statement parsers advance by reference. aql_parse_text_block sets up the report for a
 * text and calls aql_parse_block, whose loop hands each statement to parse_statement; compound
 * statements call aql_parse_block again for their bodies. A block stops in front of its ending
 * word and leaves it unread, so the caller that opened the block has to consume it. The parser
 * object is shared state: its scope decides whether a name becomes a local or a global, its depth
 * limits nesting, and its delimiter marks output text. A null result means an error or a construct
 * that adds no statement, and the block loop carries on in both cases.
 */
#include "aql/parser.h"

#include "aql/lexer.h"
#include "aql/limits.h"
#include "aql/versions.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The build stamp of this module.
const aql_version moduleVersion("parser", __DATE__, __TIME__);

// Codes handed to aql_syntax_error. Several failures of one construct can share a code: parse_for
// uses 108 for a missing name, a missing "in" and an unreadable group.
constexpr int errorEndExpected = 97;
constexpr int errorAssignment = 98;
constexpr int errorUnrecognised = 100;
constexpr int errorSubstitute = 101;
constexpr int errorFileStatement = 105;
constexpr int errorDoExpected = 106;
constexpr int errorSeparateBy = 107;
constexpr int errorForStatement = 108;
constexpr int errorForwardCount = 109;
constexpr int errorDeclaredTwice = 110;
constexpr int errorFunctionDeclaration = 111;
constexpr int errorFunctionParenthesis = 112;
constexpr int errorWhileStatement = 113;
constexpr int errorCaseSelector = 114;
constexpr int errorNoThen = 115;
constexpr int errorIncludeFile = 116;
constexpr int errorReturnStatement = 117;
constexpr int errorTooDeep = 172;
constexpr int errorVarLoopVariable = 182;

// Words that stop a block without being consumed: "else" splits an if, "case" and "otherwise"
// split a switch, "do" ends the separator block of a for, and "end" closes. Because they are
// tested before a statement is tried, no statement can begin with one of them.
constexpr std::array blockEndingWords{"case", "otherwise", "do", "end", "else"};
constexpr std::string_view formatLetters = "EGXefgx";

// The node is made by parser.tree, so a caller that fails halfway simply returns null and drops
// its pointer; nothing here deletes a node. The caller still has to fill the member that belongs
// to the kind.
aql_statement *make_statement(aql_parser &parser, aql_statement_kind kind, const char *position)
{
    auto *statement = parser.tree.make<aql_statement>();
    statement->kind = kind;
    statement->position = position;
    return statement;
}

// The top-level scope has no enclosing scope. declared_function must therefore set enclosing
// before the body is parsed, or names in the body would be bound as globals.
bool in_function(const aql_parser &parser)
{
    return parser.scope->enclosing != nullptr;
}

// Each word is tried on a copy of the cursor, so a match leaves the caller's cursor in front of
// the word.
bool at_block_end(char *cursor)
{
    for (const char *word : blockEndingWords) {
        char *p = cursor;
        if (aql_lex_keyword(p, word))
            return true;
    }
    return false;
}

// A plain variable's binding: found, else declared a local inside a function and a global at
// the top level.
aql_binding bind_or_declare(aql_parser &parser, std::string_view name)
{
    aql_binding binding = aql_lookup(*parser.scope, parser.globals, name);
    if (binding.scope_index != aql_scope_unresolved)
        return binding;
    // Scope index 0 with a slot denotes the current function's own variable; aql_scope_table with
    // an entry denotes a global.
    if (in_function(parser))
        return {0, aql_declare_local(*parser.scope, name), nullptr, false};
    return {aql_scope_table, 0, parser.globals.declare(name), false};
}

// True only for the bare variable: a designator with qualifiers or flags names something other
// than the whole of x. Globals are compared by table entry and scoped variables by slot, since the
// other member carries no meaning for that kind of binding.
bool designates(const aql_node *node, const aql_binding &target)
{
    const aql_designator *designator = node->designator;
    if (designator->qualifier_count != 0 || designator->flags != 0)
        return false;
    const aql_binding &binding = designator->binding;
    if (binding.scope_index != target.scope_index)
        return false;
    return binding.scope_index == aql_scope_table ? binding.entry == target.entry
                                                  : binding.slot == target.slot;
}

// "x = x + y" and "x = y + x" may extend x's group in place: the sum carries the target flag.
// The left operand is tested first, the right one only when the left is no designator.
void mark_target(aql_node *value, const aql_binding &target)
{
    value->target = false;
    if (value->kind() != aql_node_kind::add)
        return;
    // Only the topmost addition is examined. With a left operand that is no designator, "x = 5 +
    // x" tests the right one and sets the flag; in "x = y + x" the left is the designator y, which
    // is not x, so the flag stays false and the right operand is not looked at.
    const aql_node *operand = value->left->kind() == aql_node_kind::designator ? value->left
                              : value->right->kind() == aql_node_kind::designator ? value->right
                                                                                  : nullptr;
    if (operand && designates(operand, target))
        value->target = true;
}

// "=" read: the right side of an assignment to a plain variable.
aql_statement *assignment(aql_parser &parser, char *&cursor, const char *position,
                          const aql_binding &target)
{
    // Taken before the value is read, so that aql_syntax_error receives the count from the start
    // of the construct and not one already raised by a nested parse. The other parsers that read
    // expressions keep the same order.
    const std::size_t before = parser.report.syntax_errors;
    aql_node *value = aql_parse_select(parser, cursor);
    if (!value)
        return aql_syntax_error(parser, cursor, errorAssignment, before);
    mark_target(value, target);
    aql_statement *statement = make_statement(
        parser,
        target.by_reference ? aql_statement_kind::reference_assignment
                            : aql_statement_kind::assignment,
        position);
    statement->assignment = {target, value};
    return statement;
}

// "var" or "glob" and a name declared: an assignment when "=" follows, else nothing.
aql_statement *declaration(aql_parser &parser, char *&cursor, const char *position,
                           const aql_binding &target)
{
    // The variable has been declared by now even if no "=" follows; the null result only means
    // that there is nothing to execute.
    if (!aql_lex_keyword(cursor, "="))
        return nullptr;
    return assignment(parser, cursor, position, target);
}

aql_statement *parse_var(aql_parser &parser, char *&cursor, const char *position)
{
    aql_name_buffer name;
    if (!aql_lex_name(cursor, name))
        return aql_syntax_error(parser, cursor, errorAssignment, parser.report.syntax_errors);
    // Inside a function the name is declared local without a lookup, so a global of that name is
    // not picked up. At the top level an existing binding is reused.
    const aql_binding target = in_function(parser)
                                   ? aql_binding{0, aql_declare_local(*parser.scope, name.data()),
                                                 nullptr, false}
                                   : bind_or_declare(parser, name.data());
    return declaration(parser, cursor, position, target);
}

aql_statement *parse_glob(aql_parser &parser, char *&cursor, const char *position)
{
    aql_name_buffer name;
    // The scope is tested first, so inside a function the statement is refused before its name is
    // read.
    if (in_function(parser) || !aql_lex_name(cursor, name))
        return aql_syntax_error(parser, cursor, errorUnrecognised, parser.report.syntax_errors);
    // An existing binding wins; only an unresolved name goes to aql_declare_glob, which is a
    // different call from the parser.globals.declare used for ordinary top-level variables.
    aql_binding target = aql_lookup(*parser.scope, parser.globals, name.data());
    if (target.scope_index == aql_scope_unresolved)
        target = {aql_scope_table, 0, aql_declare_glob(name.data()), false};
    return declaration(parser, cursor, position, target);
}

// A statement that begins with a name: an assignment or a call.
aql_statement *parse_assignment_or_call(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_name_buffer buffer;
    if (!aql_lex_name(cursor, buffer))
        return aql_syntax_error(parser, cursor, errorUnrecognised, before);
    // A view into buffer, not a copy, so buffer has to live until the call or designator has been
    // parsed.
    const std::string_view name = buffer.data();
    if (*cursor == '(')
        return aql_parse_call(parser, cursor, position, name, nullptr);
    if (*cursor != '.') {
        // The "=" is required before bind_or_declare runs, so a stray word does not create a
        // variable. The binding is made before the right side is parsed, so in a first "x = x + 1"
        // the x on the right already resolves to the new variable.
        if (!aql_lex_keyword(cursor, "="))
            return aql_syntax_error(parser, cursor, errorUnrecognised, before);
        return assignment(parser, cursor, position, bind_or_declare(parser, name));
    }
    aql_designator *designator = aql_parse_designator(parser, cursor, name);
    if (!designator)
        return nullptr;
    if (*cursor == '(')
        return aql_parse_call(parser, cursor, position, name, designator);
    if (!aql_lex_keyword(cursor, "="))
        return aql_syntax_error(parser, cursor, errorUnrecognised, before);
    // The word is recognised only after a qualified target; the plain assignment above goes
    // straight to its expression.
    const bool dynamic = aql_lex_keyword(cursor, "DYNAMIC");
    aql_node *value = aql_parse_select(parser, cursor);
    if (!value)
        return aql_syntax_error(parser, cursor, errorAssignment, before);
    aql_statement *statement =
        make_statement(parser, aql_statement_kind::qualified_assignment, position);
    statement->qualified_assignment = {designator, value, dynamic};
    return statement;
}

aql_statement *parse_file(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *name = nullptr;
    // The name stays null for "<screen>", and that null is what tells the screen from a named file
    // in the finished statement.
    if (!aql_lex_keyword(cursor, "<screen>") && !(name = aql_parse_or(parser, cursor)))
        return aql_syntax_error(parser, cursor, errorFileStatement, before);
    // The modes are read in a fixed order and exclude one another. "output" sets no flag but keeps
    // "input" from being tried; "append" is tried only when not reading, and "overwrite" only when
    // neither reading nor appending. After "input append" the flags hold input alone, and "append"
    // is left for the next statement.
    std::uint16_t flags = 0;
    if (aql_lex_keyword(cursor, "error_output"))
        flags |= aql_file_flag::error_output;
    else if (!aql_lex_keyword(cursor, "output") && aql_lex_keyword(cursor, "input"))
        flags |= aql_file_flag::input;
    if (!(flags & aql_file_flag::input) && aql_lex_keyword(cursor, "append"))
        flags |= aql_file_flag::append;
    if (!(flags & (aql_file_flag::input | aql_file_flag::append)) &&
        aql_lex_keyword(cursor, "overwrite"))
        flags |= aql_file_flag::overwrite;
    aql_statement *statement = make_statement(parser, aql_statement_kind::file, position);
    statement->file = {name, flags};
    return statement;
}

// The loop variable: a local or by-value parameter of the current function, else a new local.
bool loop_slot(aql_parser &parser, char *&cursor, std::string_view name, std::int32_t &slot)
{
    // Only the current scope is searched, because the for statement stores a bare slot without a
    // scope index. Functions are kept in the same list under a "+" prefix, so a function f does
    // not match a loop variable f.
    for (const aql_symbol *symbol = parser.scope->symbols.get(); symbol;
         symbol = symbol->next.get()) {
        if (symbol->name != name)
            continue;
        if (symbol->by_reference) {
            aql_syntax_error(parser, cursor, errorVarLoopVariable, parser.report.syntax_errors);
            return false;
        }
        slot = symbol->slot;
        return true;
    }
    slot = aql_declare_local(*parser.scope, name);
    return true;
}

aql_statement *parse_for(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_name_buffer name;
    if (!aql_lex_name(cursor, name))
        return aql_syntax_error(parser, cursor, errorForStatement, before);
    std::int32_t slot = 0;
    // The slot is settled before the group and the body are parsed, so names in them can already
    // resolve to the loop variable.
    if (!loop_slot(parser, cursor, name.data(), slot))
        return nullptr;
    if (!aql_lex_keyword(cursor, "in"))
        return aql_syntax_error(parser, cursor, errorForStatement, before);
    aql_node *group = aql_parse_select(parser, cursor);
    if (!group)
        return aql_syntax_error(parser, cursor, errorForStatement, before);
    aql_statement *separator = nullptr;
    if (aql_lex_keyword(cursor, "separate")) {
        if (!aql_lex_keyword(cursor, "by"))
            return aql_syntax_error(parser, cursor, errorSeparateBy, before);
        // The separator block stops at "do", which is why that word ends blocks and why it is
        // mandatory after "separate by". Without a separator "do" is optional, and the result of
        // reading it is ignored.
        aql_parse_block(parser, cursor, separator, *parser.scope);
        if (!aql_lex_keyword(cursor, "do"))
            return aql_syntax_error(parser, cursor, errorDoExpected, before);
    } else {
        aql_lex_keyword(cursor, "do");
    }
    aql_statement *body = nullptr;
    aql_parse_block(parser, cursor, body, *parser.scope);
    if (!aql_expect_end(parser, cursor))
        return nullptr;
    aql_statement *statement = make_statement(parser, aql_statement_kind::for_loop, position);
    statement->for_loop = {body, slot, group, separator};
    return statement;
}

// A parameter as read from the list, kept apart from the function's symbols until
// declared_function has accepted the declaration.
struct parameter
{
    std::string name;
    bool by_reference = false;
};

// "(" ["var"] NAME {"," ["var"] NAME} ")".
bool parse_parameters(aql_parser &parser, char *&cursor, std::vector<parameter> &parameters)
{
    const std::size_t before = parser.report.syntax_errors;
    if (!aql_lex_keyword(cursor, "(")) {
        aql_syntax_error(parser, cursor, errorFunctionParenthesis, before);
        return false;
    }
    // An empty list "()" is complete here. Once a first name is expected, each comma must be
    // followed by another name, so "(a,)" is an error.
    if (aql_lex_keyword(cursor, ")"))
        return true;
    do {
        parameter entry;
        entry.by_reference = aql_lex_keyword(cursor, "var");
        aql_name_buffer name;
        if (!aql_lex_name(cursor, name)) {
            aql_syntax_error(parser, cursor, errorFunctionDeclaration, before);
            return false;
        }
        entry.name = name.data();
        parameters.push_back(std::move(entry));
    } while (aql_lex_keyword(cursor, ","));
    if (!aql_lex_keyword(cursor, ")")) {
        aql_syntax_error(parser, cursor, errorFunctionDeclaration, before);
        return false;
    }
    return true;
}

// The symbol list can hold locals and nested functions as well as parameters, so the kind has to
// be tested.
std::size_t parameter_count(const aql_scope &function)
{
    std::size_t count = 0;
    for (const aql_symbol *symbol = function.symbols.get(); symbol; symbol = symbol->next.get())
        count += symbol->kind == aql_symbol_kind::parameter ? 1 : 0;
    return count;
}

// Drops all symbols and declares the parameters afresh, so the definition's names and "var" marks
// replace those of a forward declaration: after a forward f(a, b), a definition f(var x, y) leaves
// x by reference and y by value. Pointers to the old symbols must not be held across this call.
void set_parameters(aql_scope &function, const std::vector<parameter> &parameters)
{
    function.symbols.reset();
    for (const parameter &entry : parameters)
        aql_declare_symbol(function, aql_symbol_kind::parameter, entry.name).by_reference =
            entry.by_reference;
}

// The function record a declaration defines: a new one unless a forward declaration of that
// name stands in the current scope. Null after an error.
aql_scope *declared_function(aql_parser &parser, char *&cursor, std::string_view name,
                             const std::vector<parameter> &parameters)
{
    const aql_function_found found = aql_find_function(*parser.scope, name);
    // Depth 0 means the current scope. A function of the same name further out is no conflict: the
    // code below makes a new record that belongs to this scope.
    if (found.symbol && found.depth == 0) {
        aql_scope *function = found.symbol->function;
        // A record may be declared forward more than once, but after its definition the flag is
        // clear and another declaration is refused.
        if (!function->forward)
            return aql_syntax_error(parser, cursor, errorDeclaredTwice, parser.report.syntax_errors);
        if (parameter_count(*function) != parameters.size())
            return aql_syntax_error(parser, cursor, errorForwardCount, parser.report.syntax_errors);
        return function;
    }
    aql_scope *function = parser.tree.make_function();
    function->enclosing = parser.scope;
    function->name = name;
    // Registered before the body is parsed, so that the function can call itself. The "+" keeps
    // function names apart from variable names in the shared list.
    aql_declare_symbol(*parser.scope, aql_symbol_kind::function, "+" + std::string(name))
        .function = function;
    return function;
}

// A function record is no statement: the declaration adds nothing to the block.
aql_statement *parse_function(aql_parser &parser, char *&cursor, const char *position)
{
    aql_name_buffer name;
    if (!aql_lex_name(cursor, name))
        return aql_syntax_error(parser, cursor, errorFunctionDeclaration,
                                parser.report.syntax_errors);
    std::vector<parameter> parameters;
    if (!parse_parameters(parser, cursor, parameters))
        return nullptr;
    aql_scope *function = declared_function(parser, cursor, name.data(), parameters);
    if (!function)
        return nullptr;
    // Must come before the body, whose names are resolved against these symbols. It runs only
    // after the count check, so a refused declaration leaves the earlier record as it was.
    set_parameters(*function, parameters);
    function->position = position;
    function->forward = aql_lex_keyword(cursor, "forward");
    if (!function->forward) {
        // The body goes straight into the record and is parsed with the function as current scope.
        // The result is null either way, so the outcome of aql_expect_end needs no test.
        aql_parse_block(parser, cursor, function->body, *function);
        aql_expect_end(parser, cursor);
    }
    return nullptr;
}

aql_statement *parse_if(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *condition = aql_parse_select(parser, cursor);
    if (!condition || !aql_lex_keyword(cursor, "then"))
        return aql_syntax_error(parser, cursor, errorNoThen, before);
    aql_statement *then_block = nullptr;
    aql_statement *else_block = nullptr;
    // This block ends at "else" as well as at "end". If an "else" follows, the second block runs
    // up to the shared "end"; if not, else_block stays null.
    aql_parse_block(parser, cursor, then_block, *parser.scope);
    if (aql_lex_keyword(cursor, "else"))
        aql_parse_block(parser, cursor, else_block, *parser.scope);
    if (!aql_expect_end(parser, cursor))
        return nullptr;
    aql_statement *statement = make_statement(parser, aql_statement_kind::if_statement, position);
    statement->if_statement = {then_block, condition, else_block};
    return statement;
}

aql_statement *parse_while(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *condition = aql_parse_or(parser, cursor);
    if (!condition || !aql_lex_keyword(cursor, "do"))
        return aql_syntax_error(parser, cursor, errorWhileStatement, before);
    aql_statement *body = nullptr;
    aql_parse_block(parser, cursor, body, *parser.scope);
    if (!aql_expect_end(parser, cursor))
        return nullptr;
    aql_statement *statement = make_statement(parser, aql_statement_kind::while_loop, position);
    statement->while_loop = {body, condition};
    return statement;
}

aql_statement *parse_switch(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *selector = aql_parse_or(parser, cursor);
    if (!selector)
        return aql_syntax_error(parser, cursor, errorCaseSelector, before);
    aql_statement *cases = nullptr;
    // Points at the link to fill next, so cases are chained in source order without a special case
    // for the first one.
    aql_statement **tail = &cases;
    for (;;) {
        const char *case_position = aql_skip_blanks(cursor);
        if (!aql_lex_keyword(cursor, "case"))
            break;
        aql_node *value = aql_parse_or(parser, cursor);
        if (!value || !aql_lex_keyword(cursor, ":"))
            return aql_syntax_error(parser, cursor, errorCaseSelector, before);
        aql_statement *entry = make_statement(parser, aql_statement_kind::case_entry, case_position);
        entry->case_entry = {nullptr, value};
        // The block is written directly into the entry and ends at the next "case", at "otherwise"
        // or at "end". The entry is linked only afterwards.
        aql_parse_block(parser, cursor, entry->case_entry.block, *parser.scope);
        *tail = entry;
        tail = &entry->next;
    }
    aql_statement *otherwise = nullptr;
    // "otherwise" can only come last: a "case" behind its block is not "end" and makes
    // aql_expect_end fail.
    if (aql_lex_keyword(cursor, "otherwise")) {
        if (!aql_lex_keyword(cursor, ":"))
            return aql_syntax_error(parser, cursor, errorCaseSelector, before);
        aql_parse_block(parser, cursor, otherwise, *parser.scope);
    }
    if (!aql_expect_end(parser, cursor))
        return nullptr;
    aql_statement *statement =
        make_statement(parser, aql_statement_kind::switch_statement, position);
    statement->switch_statement = {cases, selector, otherwise};
    return statement;
}

// "return" alone, or "return" "(" expression ")": "return x" is a return followed by "x".
aql_statement *parse_return(aql_parser &parser, char *&cursor, const char *position)
{
    const std::size_t before = parser.report.syntax_errors;
    aql_node *value = nullptr;
    if (aql_lex_keyword(cursor, "(")) {
        value = aql_parse_select(parser, cursor);
        if (!value || !aql_lex_keyword(cursor, ")"))
            return aql_syntax_error(parser, cursor, errorReturnStatement, before);
    }
    aql_statement *statement =
        make_statement(parser, aql_statement_kind::return_statement, position);
    statement->return_statement = {value};
    return statement;
}

aql_statement *parse_sp(aql_parser &parser, char *&cursor, const char *position)
{
    aql_statement *statement = make_statement(parser, aql_statement_kind::sp, position);
    statement->sp = {aql_parse_or(parser, cursor)};
    return statement;
}

// The character behind "escape" delimits output text from then on.
void parse_escape(aql_parser &parser, char *&cursor)
{
    // At the end of the text there is no character to take, and the old delimiter stays. A new one
    // outlasts the current block, since block_scope restores only scope and depth.
    if (*cursor == 0)
        return;
    parser.delimiter = *cursor++;
    aql_skip_blanks(cursor);
}

// The file name is the text up to the next blank; the cursor moves past that blank. The
// included statements are the result, appended in place of the include statement.
aql_statement *parse_include(aql_parser &parser, char *&cursor, const char *position)
{
    const char *begin = cursor;
    // Only a blank or the end of the text stops the name, so in "include a.inc; nl" the name is
    // "a.inc;" with its semicolon.
    while (*cursor != 0 && !aql_is_blank(*cursor))
        ++cursor;
    const std::string name(begin, static_cast<std::size_t>(cursor - begin));
    if (*cursor != 0)
        ++cursor;
    aql_statement *included = nullptr;
    // The current scope is passed on, so an include inside a function parses its statements in
    // that function's scope. With no include handler installed the result is -3, the same as a
    // failed include.
    const int result = parser.include ? parser.include(parser, name.c_str(), included, *parser.scope) : -3;
    if (result == -3) {
        // A copy is used so that the error points at the include statement, while the cursor
        // already stands behind the file name. The later of the two positions is kept, so the name
        // is not read again as a statement.
        char *at = const_cast<char *>(position);
        aql_syntax_error(parser, at, errorIncludeFile, parser.report.syntax_errors);
        if (at > cursor)
            cursor = at;
    } else if (result != 0 && parser.report.return_code >= -1) {
        // Marks the including text as affected by the nested failure, but only from -1 upwards: a
        // code of -2 or lower, such as -3, is left as it is.
        parser.report.return_code = -2;
    }
    return included;
}

aql_statement *parse_output_text(aql_parser &parser, char *&cursor, bool &closed)
{
    const char *position = cursor;
    char *begin = nullptr;
    char *end = nullptr;
    closed = aql_lex_output_text(cursor, parser.delimiter, begin, end);
    // Empty output text makes no statement, but closed is still set, so the block can tell it from
    // text whose closing delimiter is absent.
    if (begin == end)
        return nullptr;
    aql_statement *statement = make_statement(parser, aql_statement_kind::output_text, position);
    // Two pointers are stored, not a copy, so the characters must live as long as the statement.
    statement->output_text = {begin, end};
    return statement;
}

// A statement that begins with a keyword, tried by the keyword; null when none begins here.
using keyword_parser = aql_statement *(*)(aql_parser &, char *&, const char *);
struct statement_keyword
{
    const char *word;
    keyword_parser parse;
};
// To add a keyword, add a parser of this signature. It is called with the cursor behind the word
// while position still points at its start. The table is searched before names are tried, so a
// match here takes precedence over a variable of that name.
constexpr std::array statementKeywords{
    statement_keyword{"file", parse_file},       statement_keyword{"for", parse_for},
    statement_keyword{"function", parse_function}, statement_keyword{"glob", parse_glob},
    statement_keyword{"var", parse_var},         statement_keyword{"if", parse_if},
    statement_keyword{"include", parse_include}, statement_keyword{"return", parse_return},
    statement_keyword{"sp", parse_sp},           statement_keyword{"switch", parse_switch},
    statement_keyword{"while", parse_while},
};

// One statement at the cursor, which stands on its first character. Answers the statements it
// made (an include makes a list, a declaration none).
aql_statement *parse_statement(aql_parser &parser, char *&cursor)
{
    const char *position = cursor;
    if (*cursor == '[')
        return aql_parse_substitute(parser, cursor);
    // "nl" and "escape" stay outside the table because they need no parser of that signature: one
    // has no operands, the other makes no statement.
    if (aql_lex_keyword(cursor, "nl"))
        return make_statement(parser, aql_statement_kind::nl, position);
    if (aql_lex_keyword(cursor, "escape")) {
        parse_escape(parser, cursor);
        return nullptr;
    }
    for (const statement_keyword &keyword : statementKeywords)
        if (aql_lex_keyword(cursor, keyword.word))
            return keyword.parse(parser, cursor, position);
    return parse_assignment_or_call(parser, cursor, position);
}

void skip_line(char *&cursor)
{
    while (*cursor != 0 && *cursor != '\n')
        ++cursor;
}

// Accepts null, a single statement or a whole list from an include. Walking to the last link
// leaves tail at a null pointer, ready for the next call.
void append(aql_statement **&tail, aql_statement *statements)
{
    *tail = statements;
    while (*tail)
        tail = &(*tail)->next;
}

// Restores the parser's scope and nesting when a block ends.
class block_scope
{
public:
    block_scope(aql_parser &parser, aql_scope &scope)
        : parser(parser), outer(parser.scope)
    {
        parser.scope = &scope;
        ++parser.depth;
    }
    ~block_scope()
    {
        parser.scope = outer;
        --parser.depth;
    }
    block_scope(const block_scope &) = delete;
    block_scope &operator=(const block_scope &) = delete;

private:
    aql_parser &parser;
    aql_scope *outer;
};

} // namespace

void aql_parse_block(aql_parser &parser, char *&cursor, aql_statement *&list, aql_scope &scope)
{
    const block_scope inside(parser, scope);
    list = nullptr;
    aql_statement **tail = &list;
    // The depth already includes this block, so exactly aql_max_nesting levels are accepted. The
    // second test covers the machine stack, which the recursion uses up as well. The list is left
    // empty.
    if (parser.depth > aql_max_nesting || aql_parse_stack_exhausted()) {
        aql_syntax_error(parser, cursor, errorTooDeep, parser.report.syntax_errors);
        return;
    }
    for (;;) {
        aql_skip_blanks(cursor);
        const char *start = cursor;
        // Tested before anything else, so a delimiter chosen by "escape" takes precedence over
        // ";", "/" and "[". Unclosed text ends the block.
        if (*cursor == parser.delimiter) {
            bool closed = false;
            append(tail, parse_output_text(parser, cursor, closed));
            if (!closed)
                return;
            continue;
        }
        // Ending words count only where a statement could begin; inside output text or an
        // expression they are not looked for.
        if (*cursor == 0 || at_block_end(cursor))
            return;
        if (*cursor == ';') {
            ++cursor;
            continue;
        }
        if (*cursor == '/') {
            aql_lex_statement_comments(parser.report, cursor);
            continue;
        }
        append(tail, parse_statement(parser, cursor));
        // Guarantees progress: without it the loop would try the same character forever. The end
        // of the text cannot get here, as it has returned above.
        if (cursor == start)
            skip_line(cursor); // nothing read, and no report moved the cursor on
    }
}

// The text must be writable and end in a zero, because parsing puts a zero where it stops. Null
// text gives an empty list and -3.
int aql_parse_text_block(aql_parser &parser, char *text, aql_statement *&list, aql_scope &scope)
{
    list = nullptr;
    if (!text)
        return -3;
    const std::int32_t return_code = parser.report.return_code;
    const std::string_view source = parser.report.source;
    // The code starts at zero so that the result speaks for this text alone. The outer code and
    // source are put back at the end, which lets an include run in the middle of another text;
    // parse_include then decides what its failure means for the outer code.
    parser.report.return_code = 0;
    parser.report.source = text;
    char *cursor = text;
    aql_parse_block(parser, cursor, list, scope);
    *cursor = 0;   // a stray "end", "else", "case", "otherwise" or "do" ends the text
    const int result = parser.report.return_code;
    parser.report.return_code = return_code;
    parser.report.source = source;
    return result;
}

// Consumes the "end" that aql_parse_block left unread. Any other word that stopped the block, such
// as an "else" inside a while, is an error here.
bool aql_expect_end(aql_parser &parser, char *&cursor)
{
    if (aql_lex_keyword(cursor, "end"))
        return true;
    aql_syntax_error(parser, cursor, errorEndExpected, parser.report.syntax_errors);
    return false;
}

aql_statement *aql_parse_substitute(aql_parser &parser, char *&cursor)
{
    const char *position = cursor;
    const std::size_t before = parser.report.syntax_errors;
    aql_lex_keyword(cursor, "[");
    aql_node *value = aql_parse_select(parser, cursor);
    if (!value)
        return aql_syntax_error(parser, cursor, errorSubstitute, before);
    aql_statement *statement = make_statement(parser, aql_statement_kind::substitute, position);
    // Defaults for the short forms: "[x]" leaves width and precision null and the letter 0, and
    // "[x; 10]" sets only the width.
    statement->substitute = {value, nullptr, 0, nullptr};
    if (aql_lex_keyword(cursor, ";")) {
        // An empty width is allowed: "[x;;3]" leaves it null, takes the letter 'g' and reads 3 as
        // the precision, while "[x;10;f3]" gives width 10, letter 'f' and precision 3.
        if (*cursor != ';')
            statement->substitute.width = aql_parse_or(parser, cursor);
        aql_skip_blanks(cursor);
        if (*cursor == ';') {
            // The letter stands directly behind the second ";".
            ++cursor;
            statement->substitute.letter = 'g';
            // No blank is skipped before this test, so in "[x;10; f]" the letter is 'g' and f is
            // read as the precision expression.
            if (*cursor != 0 && formatLetters.find(*cursor) != std::string_view::npos)
                statement->substitute.letter = *cursor++;
            aql_skip_blanks(cursor);
            if (*cursor != ']')
                statement->substitute.precision = aql_parse_or(parser, cursor);
        }
    }
    if (!aql_lex_keyword(cursor, "]"))
        return aql_syntax_error(parser, cursor, errorSubstitute, before);
    return statement;
}
