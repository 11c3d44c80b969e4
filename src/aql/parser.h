#pragma once

#include "aql/errors.h"
#include "aql/tree.h"
#include "aql/variables.h"

#include <cstddef>
#include <functional>

// The parser: a recursive descent over the program text in place, with the lexical routines
// reading at a cursor. It builds the statement tree, binds every variable to its slot or table
// entry and every call of a user function to its function record, and declares variables and
// functions as it meets them. A syntax error is reported with its number, the failing construct
// yields nothing and parsing resumes on the next line.

// What the parser reads and changes of the interpreter it parses for.
struct aql_parser
{
    aql_parser(aql_report_state &report, aql_statement_tree &tree, aql_global_table &globals)
        : report(report), tree(tree), globals(globals)
    {
    }

    aql_report_state &report;
    aql_statement_tree &tree;
    aql_global_table &globals;
    char delimiter = '`';          // of output text; the escape statement changes it
    bool comma_decimal = false;    // "1,5" is a number
    // Loads an include file with this parser into a statement list in the scope: 0, -2 (syntax
    // error) or -3 (unreadable). Without it every include is unreadable.
    std::function<int(aql_parser &parser, const char *name, aql_statement *&list,
                      aql_scope &scope)>
        include;

    // Called with every designator read as an operand, when set (a host checks its names).
    std::function<void(const aql_designator &)> check_name;

    // The scope being parsed, and how deep blocks and expressions are nested in it.
    aql_scope *scope = nullptr;
    int depth = 0;
};

// Blocks and expressions nest at most this deep, and not deeper than the processor stack
// allows where a running program parses a text; deeper text is error 172.
constexpr int aql_max_nesting = 400;

// Parses statements up to the end of the text or a block-ending word ("end", "else", "case",
// "otherwise", "do"), which is left at the cursor, and stores the head of the statement list.
void aql_parse_block(aql_parser &parser, char *&cursor, aql_statement *&list, aql_scope &scope);

// A whole program or include text (writable, ending with a zero byte) parsed as one block into
// the scope. A stray block-ending word at its outermost level ends the text there. Answers 0, or
// -2 after a syntax error, or -3 for no text; the return code is the same afterwards.
int aql_parse_text_block(aql_parser &parser, char *text, aql_statement *&list, aql_scope &scope);

// The expression levels, loosest first. Each answers its node, or null when the text at the
// cursor is no such expression (reported when it began as one).
aql_node *aql_parse_select(aql_parser &parser, char *&cursor);
aql_node *aql_parse_or(aql_parser &parser, char *&cursor);
aql_node *aql_parse_and(aql_parser &parser, char *&cursor);
aql_node *aql_parse_compare(aql_parser &parser, char *&cursor);
aql_node *aql_parse_expression(aql_parser &parser, char *&cursor);
aql_node *aql_parse_term(aql_parser &parser, char *&cursor);
aql_node *aql_parse_power(aql_parser &parser, char *&cursor);
aql_node *aql_parse_primary(aql_parser &parser, char *&cursor);

// The qualifiers behind a base name already read (empty for the current element), with the
// name bound in the current scope. Null after error 95.
aql_designator *aql_parse_designator(aql_parser &parser, char *&cursor, std::string_view name);

// A call at "(" of a name or designator: a user call statement when designator is null and a
// user function of that name is visible, else a call statement over the designator (made for
// the name when null). Null after an error.
aql_statement *aql_parse_call(aql_parser &parser, char *&cursor, const char *position,
                              std::string_view name, aql_designator *designator);

// A substitute at "[". Null after error 101.
aql_statement *aql_parse_substitute(aql_parser &parser, char *&cursor);

// The word "end" closing a block, else error 97; answers whether it was there.
bool aql_expect_end(aql_parser &parser, char *&cursor);

// Reports a syntax error at the cursor unless one was already reported since `errors_before`
// (the count of syntax errors when the failed construct began): an error inside an operand is
// not reported again by the operator around it. Answers null for the caller to pass on.
std::nullptr_t aql_syntax_error(aql_parser &parser, char *&cursor, int number,
                                std::size_t errors_before);
