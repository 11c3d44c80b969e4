#pragma once

#include "aql/interpreter.h"

#include <functional>

// How a host evaluates aql expressions outside a program, in an interpreter's variables and
// functions: an expression text parsed into the interpreter's tree, and a tree evaluated. Integer
// division gives reals from the first use on ("7 / 2" is 3.5), also in the program afterwards.

struct aql_expression_options
{
    bool comma_decimal = false;
    bool messages_off = false;
    bool lenient_booleans = false;   // C-like truth values in "and", "or" and "not"
    // Called with every name whose value is invalid (all names without check_names).
    std::function<void(const aql_designator &)> unknown_name_callback;
    bool check_names = true;
};

// The tree of the expression text, or null after a syntax error (the return code is then -1,
// or stays when it was negative). Anything but blanks after the expression is error 172.
const aql_node *aql_parse_expression_text(aql_interpreter &interpreter, const char *text,
                                          const aql_expression_options &options = {});

// Evaluates the tree into the result; a null tree sets the return code -1 unless it is negative.
int aql_eval_tree(aql_interpreter &interpreter, const aql_node *tree, aql_value &result,
                  const aql_expression_options &options = {});

// Parses and evaluates the text; the result stays invalid after a syntax error.
int aql_eval_text(aql_interpreter &interpreter, const char *text, aql_value &result,
                  const aql_expression_options &options = {});

// A number, true, false, or a word or quoted text as a string at the cursor: false when the
// text holds none of these. The cursor moves behind what was read.
bool aql_constant_of_text(aql_interpreter &interpreter, char *&cursor, aql_value &result,
                          bool comma_decimal);

// The value of the text at the cursor: in constant mode a number, true, false, or a word or
// quoted text as a string, and an expression when it is none of these; otherwise an expression.
// The cursor moves behind what was read. The expression's tree goes when its value is known.
void aql_value_of_text(aql_interpreter &interpreter, char *&cursor, aql_value &result,
                       bool constant_mode, bool comma_decimal);

// Shows the prompt, reads one line through the read-line hook and takes the line's value as
// aql_value_of_text does in constant mode, with "," no decimal separator.
void aql_read_value(aql_interpreter &interpreter, const char *prompt, aql_value &result);
