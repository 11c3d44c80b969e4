#pragma once

#include "aql/tree.h"
#include "aql/values.h"

#include <cstdint>

class aql_interpreter;

// The expression evaluator: computes an expression tree into a value in the current interpreter,
// with the language's type rules for every operator. A type error is reported with its number
// and leaves the result invalid; the program goes on.

// Releases the result's content and evaluates the node into it; a null node leaves it invalid.
void aql_eval(const aql_node *node, aql_value &result);
// The same in the interpreter given, which is the current one.
void aql_eval(aql_interpreter &interpreter, const aql_node *node, aql_value &result);

// The group operators. Each builds its result into the result value; the operands' element
// values are shared as a value copy shares them. A group passed by a non-const reference may be
// taken over: its elements move into the result and it is left empty or extended in place.

// The left elements, then the right ones.
void aql_group_concat(const aql_value &left, const aql_value &right, aql_value &result,
                      bool take_left, bool take_right);
// The group's elements, then the value.
void aql_group_append_value(const aql_value &group, const aql_value &value, aql_value &result,
                            bool take_group);
// The value, then the group's elements.
void aql_group_prepend_value(const aql_value &value, const aql_value &group, aql_value &result,
                             bool take_group);
// The left elements that equal no right element, in order.
void aql_group_difference(const aql_value &left, const aql_value &right, aql_value &result);
// The elements that do not equal the value (those that cannot be compared with it stay).
void aql_group_remove_value(const aql_value &group, const aql_value &value, aql_value &result);
// The left elements that equal some right element, in order, duplicates kept.
void aql_group_intersection(const aql_value &left, const aql_value &right, aql_value &result);
// The left elements, then the right elements that equal no left element.
void aql_group_union(const aql_value &left, const aql_value &right, aql_value &result);
// A boolean: some element equals the value.
void aql_group_member(const aql_value &value, const aql_value &group, aql_value &result);
