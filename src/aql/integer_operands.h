#pragma once

#include "aql/designators.h"
#include "aql/interpreter.h"
#include "aql/tree.h"
#include "aql/values.h"

#include <cstdint>

// The short way for integers, taken before the evaluator makes values: an expression of integer
// constants and plain variables that hold integers, joined by +, -, * and mod, and comparisons of
// two such expressions. Reading has no effect, so a caller that gets false evaluates the node as
// usual and gets its value or its error. The frequent shapes (a leaf, an operator on two leaves)
// are inline, so that the executor computes "i = i + 1" and "i < n" without a call.

// The variable a designator without qualifiers names (through a by-reference parameter, the one
// it refers to); null for any other designator.
inline aql_value *aql_plain_variable(aql_interpreter &interpreter, const aql_designator &designator)
{
    if (designator.global)
        return designator.global;
    if (designator.local_slot && interpreter.current_frame->base)
        return interpreter.current_frame->base + designator.local_slot;
    const aql_binding &binding = designator.binding;
    if (designator.qualifier_count != 0 || designator.flags != 0 ||
        binding.scope_index == aql_scope_unresolved)
        return nullptr;
    aql_value *variable = aql_slot_address(interpreter, binding);
    return binding.by_reference ? aql_dereference(variable) : variable;
}

// Integer arithmetic wraps around at 32 bits.
inline std::int32_t aql_wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The integer of a constant or of a plain variable that holds one, read in place without a
// value copy.
inline bool aql_integer_leaf(aql_interpreter &interpreter, const aql_node &node,
                             std::int32_t &integer)
{
    if (node.kind() == aql_node_kind::integer) {
        integer = node.integer;
        return true;
    }
    if (node.kind() != aql_node_kind::designator)
        return false;
    const aql_value *variable = aql_plain_variable(interpreter, *node.designator);
    if (!variable || !variable->is(aql_type::integer))
        return false;
    integer = variable->integer();
    return true;
}

inline bool aql_is_integer_arithmetic(aql_node_kind operation)
{
    return operation == aql_node_kind::add || operation == aql_node_kind::subtract ||
           operation == aql_node_kind::multiply || operation == aql_node_kind::mod;
}

// a op b for the arithmetic operators whose integer result depends on nothing else: +, - and *
// wrap around at 32 bits, mod takes the sign of a. False for any other operator and for mod by 0,
// which is an error.
inline bool aql_integer_arithmetic(aql_node_kind operation, std::int32_t a, std::int32_t b,
                                   std::int32_t &value)
{
    switch (operation) {
    case aql_node_kind::add:
        value = aql_wrap(std::int64_t(a) + b);
        return true;
    case aql_node_kind::subtract:
        value = aql_wrap(std::int64_t(a) - b);
        return true;
    case aql_node_kind::multiply:
        value = aql_wrap(std::int64_t(a) * b);
        return true;
    case aql_node_kind::mod:
        if (b == 0)
            return false;
        // By -1 also of the lowest integer, whose quotient does not exist.
        value = b == -1 ? 0 : a % b;
        return true;
    default:
        return false;
    }
}

// The integer of an arithmetic operator on two leaves, such as "(s + i)" inside a larger
// expression.
inline bool aql_integer_leaves(aql_interpreter &interpreter, const aql_node &node,
                               std::int32_t &integer)
{
    std::int32_t a = 0, b = 0;
    return aql_is_integer_arithmetic(node.kind()) && aql_integer_leaf(interpreter, *node.left, a) &&
           aql_integer_leaf(interpreter, *node.right, b) &&
           aql_integer_arithmetic(node.kind(), a, b, integer);
}

// Deeper expressions are left to the evaluator, which takes chains of any length without
// recursion.
constexpr int aql_max_integer_depth = 32;

// aql_integer_operand out of line, for the operands that are operators themselves.
bool aql_integer_expression(aql_interpreter &interpreter, const aql_node &node,
                            std::int32_t &integer, int depth);

// The integer of such an expression. depth counts the operators above the node.
inline bool aql_integer_operand(aql_interpreter &interpreter, const aql_node &node,
                                std::int32_t &integer, int depth = 0)
{
    if (aql_integer_leaf(interpreter, node, integer))
        return true;
    const aql_node_kind operation = node.kind();
    if (!aql_is_integer_arithmetic(operation) || depth == aql_max_integer_depth)
        return false;
    std::int32_t a = 0, b = 0;
    return (aql_integer_leaf(interpreter, *node.left, a) ||
            aql_integer_expression(interpreter, *node.left, a, depth + 1)) &&
           (aql_integer_leaf(interpreter, *node.right, b) ||
            aql_integer_expression(interpreter, *node.right, b, depth + 1)) &&
           aql_integer_arithmetic(operation, a, b, integer);
}

inline bool aql_is_comparison(aql_node_kind operation)
{
    return operation >= aql_node_kind::less && operation <= aql_node_kind::not_equal;
}

// a op b for the comparison operators.
inline bool aql_integer_comparison(aql_node_kind operation, std::int32_t a, std::int32_t b)
{
    switch (operation) {
    case aql_node_kind::less:
        return a < b;
    case aql_node_kind::greater:
        return a > b;
    case aql_node_kind::less_equal:
        return a <= b;
    case aql_node_kind::greater_equal:
        return a >= b;
    case aql_node_kind::equal:
        return a == b;
    default:
        return a != b;
    }
}

// The truth of a comparison of two such expressions.
inline bool aql_eval_comparison(aql_interpreter &interpreter, const aql_node &node, bool &truth)
{
    const aql_node_kind operation = node.kind();
    std::int32_t a = 0, b = 0;
    if (!aql_is_comparison(operation) || !aql_integer_operand(interpreter, *node.left, a) ||
        !aql_integer_operand(interpreter, *node.right, b))
        return false;
    truth = aql_integer_comparison(operation, a, b);
    return true;
}
