#pragma once

#include "aql/aql_string.h"
#include "aql/pool.h"
#include "aql/variables.h"

#include <cstdint>
#include <deque>
#include <new>
#include <string_view>
#include <type_traits>

// The statement tree of a loaded program: statement lists that the executor runs and expression
// nodes that the evaluator computes. Names are bound while the tree is built, so the tree holds
// slots, table entries and function records rather than names. Positions point into the program
// text, which lives as long as the tree.

struct aql_node;
struct aql_statement;

// The statement kinds; the numbers are those the program's tools and messages know.
enum class aql_statement_kind : std::uint16_t {
    for_loop = 2,
    switch_statement = 3,
    output_text = 4,
    file = 5,
    user_call = 6,          // a call of a user function bound at parse time
    substitute = 8,
    case_entry = 9,         // only in a switch
    assignment = 14,        // to a variable
    if_statement = 18,
    nl = 20,
    sp = 21,
    while_loop = 23,
    return_statement = 25,
    call = 26,              // a builtin, host function, method or function value
    qualified_assignment = 27,
    reference_assignment = 28, // through a by-reference parameter
};

// The expression node kinds. Comparisons keep their numbers, since value comparison tells
// equality (8) and inequality (9) from the orderings by them.
enum class aql_node_kind : std::uint16_t {
    or_operator = 0,
    and_operator = 1,
    true_constant = 2,
    false_constant = 3,
    less = 4,
    greater = 5,
    less_equal = 6,
    greater_equal = 7,
    equal = 8,
    not_equal = 9,
    in = 10,
    designator = 11,
    integer = 12,
    real = 13,
    not_operator = 14,
    subtract = 15,
    add = 16,
    multiply = 17,
    divide = 18,
    string = 19,
    negate = 20,
    group = 21,
    select = 22,
    nl = 23,
    valid = 24,
    call = 25,
    power = 26,
    shift_left = 27,
    shift_right = 28,
    mod = 29,
    plus = 30,
    function_value = 31,
};

// Whether the kind is an operator with two operands.
constexpr bool aql_is_binary(aql_node_kind kind)
{
    return kind == aql_node_kind::or_operator || kind == aql_node_kind::and_operator ||
           (kind >= aql_node_kind::less && kind <= aql_node_kind::in) ||
           (kind >= aql_node_kind::subtract && kind <= aql_node_kind::divide) ||
           (kind >= aql_node_kind::power && kind <= aql_node_kind::mod);
}

// One qualifier of a designator: ".name" (the name in the program text) or ".[expression]".
struct aql_qualifier
{
    aql_node *expression = nullptr;
    std::string_view name;
};

constexpr std::size_t aql_max_qualifiers = 11;

namespace aql_designator_flag {
constexpr std::uint8_t current_element = 1; // ".name" or "." inside where, sort and select
constexpr std::uint8_t call_by_name = 2;    // made for "name(...)" that is no user function
} // namespace aql_designator_flag

// A variable, predefined name or the current element, with its qualifiers.
struct aql_designator
{
    std::string_view name;                 // the base name, empty for the current element
    aql_qualifier *qualifiers = nullptr;
    std::uint8_t qualifier_count = 0;
    std::uint8_t flags = 0;
    aql_binding binding;                   // unresolved names are predefined names
    // Of a global or glob named alone (no qualifiers, no flags): its value, so that reading it
    // takes one step; null for any other designator.
    aql_value *global = nullptr;
    // Of a by-value parameter or local of the function itself named alone: its slot in the
    // running call's frame (slots of symbols count from 1); 0 for any other designator.
    std::int32_t local_slot = 0;
};

// One argument of a call. A call's list holds its arguments last first.
struct aql_argument
{
    aql_argument *next = nullptr;          // the argument before this one
    const char *position = nullptr;
    aql_node *expression = nullptr;
};

namespace aql_sort_flag {
constexpr std::uint8_t ascending = 1;
constexpr std::uint8_t grouping = 2;       // "and group"
} // namespace aql_sort_flag

// One key of a sort clause; the list holds the keys last first.
struct aql_sort_key
{
    aql_sort_key *next = nullptr;
    const char *position = nullptr;
    aql_node *key = nullptr;
    std::uint8_t flags = 0;
};

// One item of a select list, in the order written.
struct aql_select_item
{
    aql_select_item *next = nullptr;
    const char *position = nullptr;
    aql_node *expression = nullptr;
};

// The clauses of a select expression; each may be missing.
struct aql_select_record
{
    const char *position = nullptr;
    aql_node *where = nullptr;
    aql_sort_key *sort_keys = nullptr;
    aql_select_item *items = nullptr;
};

// A function value "FUNCTION name".
struct aql_function_reference
{
    const aql_scope *function;
    std::string_view name;
};

struct aql_node
{
    std::uint16_t kind_word = 0;   // the kind
    // Set on "x = x + y" to a plain variable: the sum may extend x's group in place.
    bool target = false;
    aql_node *left = nullptr;      // the left or only operand; a group element's expression;
                                   // a select's source
    aql_node *right = nullptr;     // the right operand; the operand of unary "-" and "+";
                                   // a group's first element and an element's successor
    union {
        std::int32_t integer;
        double real;
        const aql_string *string;  // a string constant, decoded, shared by every evaluation
        aql_designator *designator;
        aql_statement *call;       // a user call or call statement used as a value
        aql_select_record *select;
        aql_function_reference function;
        // Of an operator that is the left operand of another operator: that one, so that a
        // chain of operators can be evaluated going up without recursion.
        const aql_node *chain_parent;
    };

    aql_node() : integer(0) {}

    aql_node_kind kind() const { return static_cast<aql_node_kind>(kind_word); }
    bool extends_target() const { return target; }
};

// The operands of each statement kind.
struct aql_for_loop
{
    aql_statement *body;
    std::int32_t slot;             // of the loop variable in the current frame
    aql_node *group;
    aql_statement *separator;      // "separate by" block or null
};
struct aql_switch_statement
{
    aql_statement *cases;          // case entries in source order
    aql_node *selector;
    aql_statement *otherwise;      // null without "otherwise"
};
struct aql_case_entry
{
    aql_statement *block;
    aql_node *value;
};
struct aql_output_text
{
    const char *begin;
    const char *end;
};
namespace aql_file_flag {
constexpr std::uint16_t error_output = 1;
constexpr std::uint16_t input = 2;
constexpr std::uint16_t overwrite = 4;
constexpr std::uint16_t append = 8;
} // namespace aql_file_flag
struct aql_file_statement
{
    aql_node *name;                // null for "<screen>"
    std::uint16_t flags;
};
struct aql_user_call
{
    aql_scope *function;
    aql_argument *arguments;
    std::int32_t depth;            // scopes between the call and the function's declaration
};
struct aql_substitute
{
    aql_node *value;
    aql_node *width;               // or null
    char letter;                   // 0 without a format; else E G X e f g x
    aql_node *precision;           // or null
};
struct aql_assignment
{
    aql_binding target;
    aql_node *value;
};
struct aql_if_statement
{
    aql_statement *then_block;
    aql_node *condition;
    aql_statement *else_block;     // or null
};
struct aql_sp
{
    aql_node *count;
};
struct aql_while_loop
{
    aql_statement *body;
    aql_node *condition;
};
struct aql_return_statement
{
    aql_node *value;               // or null
};
struct aql_call
{
    aql_designator *designator;
    aql_argument *arguments;
};
struct aql_qualified_assignment
{
    aql_designator *target;
    aql_node *value;
    bool dynamic;
};

struct aql_statement
{
    aql_statement_kind kind = aql_statement_kind::nl;
    aql_statement *next = nullptr;
    const char *position = nullptr;    // where the statement begins in the program text
    union {
        void *none;
        aql_for_loop for_loop;
        aql_switch_statement switch_statement;
        aql_case_entry case_entry;
        aql_output_text output_text;
        aql_file_statement file;
        aql_user_call user_call;
        aql_substitute substitute;
        aql_assignment assignment;     // of kinds assignment and reference_assignment
        aql_if_statement if_statement;
        aql_sp sp;
        aql_while_loop while_loop;
        aql_return_statement return_statement;
        aql_call call;
        aql_qualified_assignment qualified_assignment;
    };

    aql_statement() : none(nullptr) {}
};

// Owns every record of one interpreter's statement trees and frees them all at once. Nodes,
// statements, designators and texts are carved from one block pool; function records, which own
// their symbol lists, are kept apart.
class aql_statement_tree
{
public:
    aql_statement_tree() : pool(64 * 1024, "aql statement tree") {}

    template <typename T>
    T *make()
    {
        static_assert(std::is_trivially_destructible_v<T>, "pool records are never destroyed");
        return new (pool.carve(sizeof(T))) T{};
    }

    // count records in a row.
    template <typename T>
    T *make_array(std::size_t count)
    {
        static_assert(std::is_trivially_destructible_v<T>, "pool records are never destroyed");
        T *records = static_cast<T *>(pool.carve(count * sizeof(T)));
        for (std::size_t i = 0; i < count; ++i)
            new (records + i) T{};
        return records;
    }

    // A copy of the text that lives as long as the tree.
    std::string_view copy(std::string_view text);
    // A string of the bytes that the tree holds a reference to while it lives: the values made
    // from a string constant share it, and a value that outlives the tree keeps the text.
    const aql_string *constant(std::string_view bytes) { return &constants.emplace_back(bytes); }

    aql_scope *make_function() { return &functions.emplace_back(); }

private:
    mem_block_pool pool;
    std::deque<aql_scope> functions;
    std::deque<aql_string> constants;
};
