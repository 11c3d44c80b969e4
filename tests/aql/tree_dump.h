#pragma once

#include "aql/tree.h"

#include <map>
#include <string>

// A statement tree as one line of text, for tests to compare: statements in parentheses, blocks
// in braces, expressions in prefix form. Bindings show as L<scopes out>.<slot> (with "&" for a
// by-reference parameter), G<n> for table entries numbered in the order the dump meets them, and
// "?" for unresolved names.
class aql_tree_dump
{
public:
    std::string statements(const aql_statement *list);
    std::string node(const aql_node *node);

private:
    std::string statement(const aql_statement &statement);
    std::string block(const aql_statement *list);
    std::string binding(const aql_binding &binding);
    std::string designator(const aql_designator &designator);
    std::string arguments(const aql_argument *last);
    std::string select(const aql_node &node);

    std::map<const aql_value *, int> entries;
};
