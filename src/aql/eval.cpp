#include "aql/eval.h"

#include "aql/calls.h"
#include "aql/designators.h"
#include "aql/errors.h"
#include "aql/files.h"
#include "aql/integer_operands.h"
#include "aql/interpreter.h"
#include "aql/limits.h"
#include "aql/select.h"
#include "aql/standard_math.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using kind = aql_node_kind;

// ---- operand classes

bool isNumeric(const aql_value &value)
{
    return value.is(aql_type::integer) || value.is(aql_type::real) || value.is(aql_type::boolean);
}

// An integer, or a boolean as 0 or 1.
std::int32_t integerOf(const aql_value &value)
{
    return value.is(aql_type::boolean) ? (value.boolean() ? 1 : 0) : value.integer();
}

double realOf(const aql_value &value)
{
    return value.is(aql_type::real) ? value.real() : integerOf(value);
}

// The type error of a pair: one number for operands of one type, the next for different types.
void pairError(aql_interpreter &interpreter, int sameTypes, const aql_value &left,
               const aql_value &right)
{
    const int number = left.type() == right.type() ? sameTypes : sameTypes + 1;
    aql_type_error(interpreter.report, number, left.type(), right.type());
}

// The truth value of lenient logic; false when the value has none.
bool truthValue(const aql_value &value, bool &truth)
{
    if (value.is(aql_type::boolean))
        truth = value.boolean();
    else if (value.is(aql_type::integer))
        truth = value.integer() != 0;
    else if (value.is(aql_type::real))
        truth = std::fabs(value.real()) > 1e-199;
    else
        return false;
    return true;
}

// ---- evaluation

void evaluate(aql_interpreter &interpreter, const aql_node &node, aql_value &result);

// An infinite real is no result.
void finishValue(aql_interpreter &interpreter, aql_value &result)
{
    if (result.is(aql_type::real) && std::isinf(result.real())) {
        result.set_invalid();
        aql_runtime_error(interpreter.report, 165);
    }
}

// The node into the result, as aql_eval does, in the interpreter that runs.
void evalNode(aql_interpreter &interpreter, const aql_node *node, aql_value &result)
{
    result.set_invalid();
    if (!node || aql_memory_exhausted(interpreter.report))
        return;
    evaluate(interpreter, *node, result);
    finishValue(interpreter, result);
}

// ---- element equality of the group operators

bool elementEquals(const aql_value &element, const aql_value &value)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    aql_value valid;
    const std::int16_t order = aql_compare(interpreter.report, element, value, valid,
                                           aql_kind_equal, interpreter.tolerance);
    return order == 0 && valid.is(aql_type::boolean);
}

bool containsEqual(const aql_group &group, const aql_value &value)
{
    for (aql_element *element = group.first(); element; element = element->next)
        if (elementEquals(element->value, value))
            return true;
    return false;
}

// ---- arithmetic

void add(aql_interpreter &interpreter, const aql_node &node, aql_value &left, aql_value &right,
         aql_value &result);

void subtract(aql_interpreter &interpreter, const aql_value &left, const aql_value &right,
              aql_value &result)
{
    if (left.is(aql_type::group)) {
        if (right.is(aql_type::group))
            aql_group_difference(left, right, result);
        else
            aql_group_remove_value(left, right, result);
    } else if (isNumeric(left) && isNumeric(right)) {
        if (left.is(aql_type::real) || right.is(aql_type::real))
            result.set_real(realOf(left) - realOf(right));
        else
            result.set_integer(aql_wrap(std::int64_t(integerOf(left)) - integerOf(right)));
    } else if (left.is(aql_type::string) && right.is(aql_type::string)) {
        // A pattern match: the text the stars took.
        std::string taken;
        if (aql_wildcard_match(std::string(left.string().view()),
                               std::string(right.string().view()), &taken))
            result.set_string(aql_string(std::string_view(taken)));
    } else {
        pairError(interpreter, 149, left, right);
    }
}

void multiply(aql_interpreter &interpreter, const aql_value &left, const aql_value &right,
              aql_value &result)
{
    if (left.is(aql_type::group) && right.is(aql_type::group)) {
        aql_group_intersection(left, right, result);
    } else if (!isNumeric(left) || !isNumeric(right)) {
        pairError(interpreter, 154, left, right);
    } else if (left.is(aql_type::boolean) && right.is(aql_type::boolean)) {
        result.set_boolean(left.boolean() && right.boolean());
    } else if (left.is(aql_type::real) || right.is(aql_type::real)) {
        result.set_real(realOf(left) * realOf(right));
    } else {
        result.set_integer(aql_wrap(std::int64_t(integerOf(left)) * integerOf(right)));
    }
}

void divide(aql_interpreter &interpreter, const aql_value &left, const aql_value &right,
            aql_value &result)
{
    if ((right.is(aql_type::integer) && right.integer() == 0) ||
        (right.is(aql_type::boolean) && !right.boolean())) {
        aql_runtime_error(interpreter.report, 158);
        return;
    }
    const bool integerLeft = left.is(aql_type::integer) || left.is(aql_type::boolean);
    if (integerLeft && right.is(aql_type::integer)) {
        const std::int32_t a = integerOf(left), b = right.integer();
        if (b == -1) {
            result.set_integer(aql_wrap(-std::int64_t(a)));   // the lowest integer stays itself
        } else if (interpreter.real_division && a % b != 0) {
            result.set_real(double(a) / b);
        } else {
            result.set_integer(a / b);
        }
    } else if (left.is(aql_type::integer) && right.is(aql_type::boolean)) {
        result.set_integer(left.integer());
    } else if (isNumeric(left) && isNumeric(right) &&
               (left.is(aql_type::real) || right.is(aql_type::real))) {
        result.set_real(realOf(left) / realOf(right));
    } else {
        pairError(interpreter, 159, left, right);
    }
}

// A real power, or invalid when the mathematics library reports an error.
bool realPower(double base, double exponent, double &power)
{
    errno = 0;
    power = std::pow(base, exponent);
    return errno == 0 && std::isfinite(power);
}

void power(aql_interpreter &interpreter, const aql_value &left, const aql_value &right,
           aql_value &result)
{
    const bool numbers = (left.is(aql_type::integer) || left.is(aql_type::real)) &&
                         (right.is(aql_type::integer) || right.is(aql_type::real));
    if (!numbers) {
        pairError(interpreter, 156, left, right);
        return;
    }
    double value = 0;
    const bool computed = realPower(realOf(left), realOf(right), value);
    if (left.is(aql_type::integer) && right.is(aql_type::integer)) {
        if (!computed && !std::isinf(value))
            return;
        errno = 0;
        const std::int32_t rounded = aql_float_to_int(interpreter.report, value);
        if (errno == 0)
            result.set_integer(rounded);
    } else if (computed) {
        result.set_real(value);
    }
}

// Every pair but two integers with a divisor other than 0, which integerArithmetic takes.
void modulo(const aql_value &left, const aql_value &right, aql_value &result)
{
    aql_value operands[2] = {left, right};
    aql_builtin_mod(aql_current_builtin_context(), operands, 2, result);
}

void shift(aql_interpreter &interpreter, const aql_value &left, const aql_value &right,
           bool toLeft, aql_value &result)
{
    if (!left.is(aql_type::integer) || !right.is(aql_type::integer)) {
        aql_type_error(interpreter.report, toLeft ? 161 : 162, left.type(), right.type());
        return;
    }
    const unsigned count = static_cast<std::uint32_t>(right.integer()) % 32;
    if (toLeft)
        result.set_integer(aql_wrap(std::uint64_t(std::uint32_t(left.integer())) << count));
    else
        result.set_integer(left.integer() >> count);
}

void negate(aql_interpreter &interpreter, const aql_value &operand, aql_value &result)
{
    if (operand.is(aql_type::integer) || operand.is(aql_type::boolean))
        result.set_integer(aql_wrap(-std::int64_t(integerOf(operand))));
    else if (operand.is(aql_type::real))
        result.set_real(-operand.real());
    else
        aql_type_error(interpreter.report, 151, operand.type());
}

void plus(aql_interpreter &interpreter, const aql_value &operand, aql_value &result)
{
    if (isNumeric(operand) && !operand.is(aql_type::real))
        result.set_integer(integerOf(operand));
    else if (operand.is(aql_type::real))
        result.set_real(operand.real());
    else
        aql_type_error(interpreter.report, 175, operand.type());
}

// ---- "+" and the reuse of groups

// Whether the operand's group may be taken over by the result: nothing but the operand holds it,
// or the node extends its target and the operand is that variable, held by it and the operand.
bool mayTakeOver(const aql_node &node, const aql_node *operand, const aql_value &value)
{
    const std::int32_t references = value.group().references();
    if (references == 1)
        return true;
    if (!node.extends_target() || references != 2)
        return false;
    const bool leftIsTarget = node.left->kind() == kind::designator;
    return operand == (leftIsTarget ? node.left : node.right);
}

// "s = s + t" on strings: t is appended to the variable's own string, which grows by doubling, so
// building a text piece by piece does not copy it each time. A string the variable shares with
// another value is copied first, as every change of a shared string is.
bool appendToTarget(aql_interpreter &interpreter, const aql_node &node, aql_value &left,
                    const aql_value &right, aql_value &result)
{
    if (!node.extends_target() || node.left->kind() != kind::designator ||
        !left.is(aql_type::string) || !right.is(aql_type::string))
        return false;
    const aql_binding &binding = node.left->designator->binding;
    aql_value *variable = aql_slot_address(interpreter, binding);
    if (binding.by_reference)
        variable = aql_dereference(variable);
    if (!variable->is(aql_type::string) || !variable->string().shares(left.string()))
        return false;
    left.release();
    aql_string &text = variable->string();
    const std::int64_t needed = std::int64_t(text.length()) + right.string().length() + 1;
    if (needed <= std::numeric_limits<std::int32_t>::max() / 2 && text.capacity() < needed)
        text.reserve(std::int32_t(std::max<std::int64_t>(needed, 2 * std::int64_t(text.capacity()))));
    text.append(right.string());
    result.copy(*variable);
    return true;
}

void add(aql_interpreter &interpreter, const aql_node &node, aql_value &left, aql_value &right,
         aql_value &result)
{
    if (appendToTarget(interpreter, node, left, right, result))
        return;
    if (left.is(aql_type::group)) {
        const bool takeLeft = mayTakeOver(node, node.left, left);
        if (right.is(aql_type::group))
            aql_group_concat(left, right, result, takeLeft, right.group().references() == 1);
        else
            aql_group_append_value(left, right, result, takeLeft);
    } else if (right.is(aql_type::group)) {
        aql_group_prepend_value(left, right, result, mayTakeOver(node, node.right, right));
    } else if (isNumeric(left) && isNumeric(right)) {
        if (left.is(aql_type::real) || right.is(aql_type::real))
            result.set_real(realOf(left) + realOf(right));
        else
            result.set_integer(aql_wrap(std::int64_t(integerOf(left)) + integerOf(right)));
    } else if (left.is(aql_type::string) && right.is(aql_type::string)) {
        result.set_string(aql_string_concat(left.string(), right.string()));
    } else {
        pairError(interpreter, 152, left, right);
    }
}

// ---- logic

// "or" and "and" on the value of the left operand; the right one is evaluated only when the
// left one does not decide.
void logical(aql_interpreter &interpreter, const aql_node &node, const aql_value &left,
             aql_value &result)
{
    const bool isOr = node.kind() == kind::or_operator;
    const int rightError = isOr ? 130 : 129;
    aql_value right;
    bool truth = false;
    if (interpreter.lenient_booleans && truthValue(left, truth)) {
        if (truth == isOr) {
            result.set_boolean(truth);
            return;
        }
        evalNode(interpreter, node.right, right);
        if (truthValue(right, truth))
            result.set_boolean(truth);
        else
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
        return;
    }
    if (left.is(aql_type::boolean)) {
        if (left.boolean() == isOr) {
            result.set_boolean(isOr);
            return;
        }
        evalNode(interpreter, node.right, right);
        if (right.is(aql_type::boolean))
            result.set_boolean(right.boolean());
        else
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
    } else if (left.is(aql_type::integer)) {
        evalNode(interpreter, node.right, right);
        if (!right.is(aql_type::integer))
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
        else
            result.set_integer(isOr ? left.integer() | right.integer()
                                    : left.integer() & right.integer());
    } else if (left.is(aql_type::group)) {
        evalNode(interpreter, node.right, right);
        if (!right.is(aql_type::group))
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
        else if (isOr)
            aql_group_union(left, right, result);
        else
            aql_group_intersection(left, right, result);
    } else {
        aql_type_error(interpreter.report, isOr ? 145 : 146, left.type());
    }
}

void logicalNot(aql_interpreter &interpreter, const aql_value &operand, aql_value &result)
{
    bool truth = false;
    if (interpreter.lenient_booleans && truthValue(operand, truth))
        result.set_boolean(!truth);
    else if (operand.is(aql_type::boolean))
        result.set_boolean(!operand.boolean());
    else if (operand.is(aql_type::integer))
        result.set_integer(~operand.integer());
    else
        aql_type_error(interpreter.report, 147, operand.type());
}

void compare(aql_interpreter &interpreter, kind operation, const aql_value &left,
             const aql_value &right, aql_value &result)
{
    const std::int16_t order = aql_compare(interpreter.report, left, right, result,
                                           static_cast<int>(operation), interpreter.tolerance);
    if (!result.is(aql_type::boolean))
        return;
    switch (operation) {
    case kind::less:
        result.set_boolean(order < 0);
        break;
    case kind::greater:
        result.set_boolean(order > 0);
        break;
    case kind::less_equal:
        result.set_boolean(order < 1);
        break;
    case kind::greater_equal:
        result.set_boolean(order >= 0);
        break;
    case kind::equal:
        result.set_boolean(order == 0);
        break;
    default:
        result.set_boolean(order != 0);
        break;
    }
}

void groupConstructor(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    result.set_group();
    aql_value element;
    for (const aql_node *item = node.right; item; item = item->right) {
        evalNode(interpreter, item->left, element);
        result.group().append(element);
    }
}

void selectExpression(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    aql_value source;
    evalNode(interpreter, node.left, source);
    if (source.is(aql_type::group))
        aql_select(*node.select, source, result);
    else
        aql_type_error(interpreter.report, 163, source.type());
}

void callExpression(const aql_node &node, aql_value &result)
{
    const aql_statement &call = *node.call;
    if (call.kind == aql_statement_kind::user_call)
        aql_call_user_function(*call.user_call.function, call.user_call.arguments,
                               call.user_call.depth, result);
    else
        aql_call(call, result);
}

// An operand of an operator. A call of a user function, the most frequent operand that is no
// leaf, goes straight to the call: the call leaves the result invalid when it fails, and the
// callee's return has finished the value already. Memory over its limit is left to evalNode,
// which reports it.
void evalOperand(aql_interpreter &interpreter, const aql_node *node, aql_value &result)
{
    if (node->kind() == kind::call && node->call->kind == aql_statement_kind::user_call &&
        !mem_over_limit)
        callExpression(*node, result);
    else
        evalNode(interpreter, node, result);
}

// ---- integer operands

// The result of a binary operator on two integers when it depends on nothing else: a boolean of
// the comparisons, an integer of the arithmetic operators. False, with the result untouched, for
// the other operators and for mod by 0.
inline bool integerResult(kind operation, std::int32_t a, std::int32_t b, aql_value &result)
{
    if (aql_is_comparison(operation)) {
        result.set_boolean(aql_integer_comparison(operation, a, b));
        return true;
    }
    std::int32_t value = 0;
    if (!aql_integer_arithmetic(operation, a, b, value))
        return false;
    result.set_integer(value);
    return true;
}

// ---- dispatch

// A binary operator on the value of its left operand: the right operand is evaluated here, as a
// logical operator needs it. Inlined into the evaluation of every operator, the hottest path.
[[gnu::always_inline]] inline void applyBinary(aql_interpreter &interpreter,
                                               const aql_node &node, aql_value &left,
                                               aql_value &result)
{
    const kind operation = node.kind();
    if (operation == kind::or_operator || operation == kind::and_operator) {
        logical(interpreter, node, left, result);
        return;
    }
    std::int32_t b = 0;
    if (left.is(aql_type::integer) && aql_integer_leaf(interpreter, *node.right, b) &&
        integerResult(operation, left.integer(), b, result))
        return;
    aql_value right;
    evalOperand(interpreter, node.right, right);
    if (left.is(aql_type::integer) && right.is(aql_type::integer) &&
        integerResult(operation, left.integer(), right.integer(), result))
        return;
    if (aql_is_comparison(operation)) {
        compare(interpreter, operation, left, right, result);
        return;
    }
    switch (operation) {
    case kind::in:
        if (right.is(aql_type::group))
            aql_group_member(left, right, result);
        else
            aql_type_error(interpreter.report, 148, left.type(), right.type());
        break;
    case kind::subtract:
        subtract(interpreter, left, right, result);
        break;
    case kind::add:
        add(interpreter, node, left, right, result);
        break;
    case kind::multiply:
        multiply(interpreter, left, right, result);
        break;
    case kind::divide:
        divide(interpreter, left, right, result);
        break;
    case kind::power:
        power(interpreter, left, right, result);
        break;
    case kind::shift_left:
    case kind::shift_right:
        shift(interpreter, left, right, operation == kind::shift_left, result);
        break;
    default:   // mod
        modulo(left, right, result);
        break;
    }
}

// An operator whose left operand is an operator too. Operators of one level join left to right,
// so "a + b + c - d" is a chain that leans left: ((a + b) + c) - d. The chain is walked down to
// its first operator and the operators are applied going up again, so a chain of any length
// takes no more stack than one operator.
void chain(aql_interpreter &interpreter, const aql_node &top, aql_value &result)
{
    const aql_node *node = top.left;
    while (aql_is_binary(node->left->kind()))
        node = node->left;
    aql_value left;
    evalNode(interpreter, node, left);
    for (;;) {
        node = node->chain_parent;
        if (aql_memory_exhausted(interpreter.report))
            return;
        applyBinary(interpreter, *node, left, result);
        if (node == &top)
            return;
        finishValue(interpreter, result);
        // The value goes over without a second holder, so a group can still be taken over.
        left.copy(result);
        result.set_invalid();
    }
}

// A binary operator: integers, the most frequent operands, take the short way.
void binary(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    std::int32_t a = 0, b = 0;
    if (aql_integer_leaf(interpreter, *node.left, a) &&
        aql_integer_leaf(interpreter, *node.right, b) &&
        integerResult(node.kind(), a, b, result))
        return;
    if (aql_is_binary(node.left->kind())) {
        chain(interpreter, node, result);
        return;
    }
    aql_value left;
    evalOperand(interpreter, node.left, left);
    applyBinary(interpreter, node, left, result);
}

// An operator of one operand: "not", "-", "+" and "valid".
void unary(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    aql_value operand;
    switch (node.kind()) {
    case kind::not_operator:
        evalNode(interpreter, node.left, operand);
        logicalNot(interpreter, operand, result);
        break;
    case kind::negate:
        evalNode(interpreter, node.right, operand);
        negate(interpreter, operand, result);
        break;
    case kind::plus:
        evalNode(interpreter, node.right, operand);
        plus(interpreter, operand, result);
        break;
    default:   // valid
        evalNode(interpreter, node.left, operand);
        result.set_boolean(!operand.is(aql_type::invalid));
        break;
    }
}

void evaluate(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    switch (node.kind()) {
    case kind::true_constant:
    case kind::false_constant:
        result.set_boolean(node.kind() == kind::true_constant);
        break;
    case kind::or_operator:
    case kind::and_operator:
    case kind::less:
    case kind::greater:
    case kind::less_equal:
    case kind::greater_equal:
    case kind::equal:
    case kind::not_equal:
    case kind::in:
    case kind::subtract:
    case kind::add:
    case kind::multiply:
    case kind::divide:
    case kind::power:
    case kind::shift_left:
    case kind::shift_right:
    case kind::mod:
        binary(interpreter, node, result);
        break;
    case kind::designator:
        // A variable without qualifiers, the most frequent operand, is read straight from its
        // slot.
        if (const aql_value *variable = aql_plain_variable(interpreter, *node.designator))
            result.copy(*variable);
        else
            aql_designator_get(*node.designator, result);
        break;
    case kind::integer:
        result.set_integer(node.integer);
        break;
    case kind::real:
        result.set_real(node.real);
        break;
    case kind::not_operator:
    case kind::negate:
    case kind::plus:
    case kind::valid:
        unary(interpreter, node, result);
        break;
    case kind::string:
        result.set_string(*node.string);
        break;
    case kind::group:
        groupConstructor(interpreter, node, result);
        break;
    case kind::select:
        selectExpression(interpreter, node, result);
        break;
    case kind::nl:
        result.set_string("\n");
        break;
    case kind::call:
        callExpression(node, result);
        break;
    case kind::function_value:
        result.set_function(node.function.function, interpreter);
        break;
    }
}

} // namespace

void aql_eval(const aql_node *node, aql_value &result)
{
    evalNode(*aql_current_interpreter(), node, result);
}

void aql_eval(aql_interpreter &interpreter, const aql_node *node, aql_value &result)
{
    evalNode(interpreter, node, result);
}

namespace {

// Not inlined into itself: one call per operator level.
[[gnu::noinline]] bool integerOperator(aql_interpreter &interpreter, const aql_node &node,
                                       std::int32_t &integer, int depth)
{
    return aql_integer_operand(interpreter, node, integer, depth);
}

} // namespace

// An operator on two leaves, the most frequent inner operand, is taken on a short path that
// keeps no registers of its caller's.
bool aql_integer_expression(aql_interpreter &interpreter, const aql_node &node,
                            std::int32_t &integer, int depth)
{
    return aql_integer_leaves(interpreter, node, integer) ||
           integerOperator(interpreter, node, integer, depth);
}

// ---- group operators

void aql_group_concat(const aql_value &left, const aql_value &right, aql_value &result,
                      bool take_left, bool take_right)
{
    aql_group group = take_left ? left.group() : left.group().copy();
    if (take_right) {
        aql_group moved = right.group();
        group.splice(moved);
    } else {
        for (aql_element *element = right.group().first(); element; element = element->next)
            group.append(element->value);
    }
    result.set_group(group);
}

void aql_group_append_value(const aql_value &group, const aql_value &value, aql_value &result,
                            bool take_group)
{
    aql_group extended = take_group ? group.group() : group.group().copy();
    extended.append(value);
    result.set_group(extended);
}

void aql_group_prepend_value(const aql_value &value, const aql_value &group, aql_value &result,
                             bool take_group)
{
    aql_group extended = aql_group::create();
    extended.append(value);
    if (take_group) {
        aql_group moved = group.group();
        extended.splice(moved);
    } else {
        for (aql_element *element = group.group().first(); element; element = element->next)
            extended.append(element->value);
    }
    result.set_group(extended);
}

void aql_group_difference(const aql_value &left, const aql_value &right, aql_value &result)
{
    aql_group group = aql_group::create();
    for (aql_element *element = left.group().first(); element; element = element->next)
        if (!containsEqual(right.group(), element->value))
            group.append(element->value);
    result.set_group(group);
}

void aql_group_remove_value(const aql_value &group, const aql_value &value, aql_value &result)
{
    aql_group kept = aql_group::create();
    for (aql_element *element = group.group().first(); element; element = element->next)
        if (!elementEquals(element->value, value))
            kept.append(element->value);
    result.set_group(kept);
}

void aql_group_intersection(const aql_value &left, const aql_value &right, aql_value &result)
{
    aql_group group = aql_group::create();
    for (aql_element *element = left.group().first(); element; element = element->next)
        if (containsEqual(right.group(), element->value))
            group.append(element->value);
    result.set_group(group);
}

void aql_group_union(const aql_value &left, const aql_value &right, aql_value &result)
{
    aql_group group = left.group().copy();
    for (aql_element *element = right.group().first(); element; element = element->next)
        if (!containsEqual(left.group(), element->value))
            group.append(element->value);
    result.set_group(group);
}

void aql_group_member(const aql_value &value, const aql_value &group, aql_value &result)
{
    result.set_boolean(containsEqual(group.group(), value));
}
