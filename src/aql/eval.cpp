#include "aql/eval.h"

#include "aql/pool.h"

#include "aql/calls.h"
#include "aql/designators.h"
#include "aql/errors.h"
#include "aql/files.h"
#include "aql/interpreter.h"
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

// Integer arithmetic wraps around at 32 bits.
std::int32_t wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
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
            result.set_integer(wrap(std::int64_t(integerOf(left)) - integerOf(right)));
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
        result.set_integer(wrap(std::int64_t(integerOf(left)) * integerOf(right)));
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
            result.set_integer(wrap(-std::int64_t(a)));   // the lowest integer stays itself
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

void modulo(const aql_value &left, const aql_value &right, aql_value &result)
{
    if (left.is(aql_type::integer) && right.is(aql_type::integer) && right.integer() == -1) {
        result.set_integer(0);   // also of the lowest integer, whose quotient does not exist
        return;
    }
    if (left.is(aql_type::integer) && right.is(aql_type::integer) && right.integer() != 0) {
        result.set_integer(left.integer() % right.integer());   // the sign of the left operand
        return;
    }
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
        result.set_integer(wrap(std::uint64_t(std::uint32_t(left.integer())) << count));
    else
        result.set_integer(left.integer() >> count);
}

void negate(aql_interpreter &interpreter, const aql_value &operand, aql_value &result)
{
    if (operand.is(aql_type::integer) || operand.is(aql_type::boolean))
        result.set_integer(wrap(-std::int64_t(integerOf(operand))));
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

// A program that doubles a text or a group in a loop would take all memory within a few dozen
// steps: a sum beyond these sizes stops the program instead.
// Groups are bounded by the memory their elements take together.
constexpr std::size_t maxStringBytes = std::size_t(1) << 28;
constexpr long long maxGroupMemory = 1LL << 29;

bool sumTooLarge(aql_interpreter &interpreter, const aql_value &left, const aql_value &right)
{
    const bool strings = left.is(aql_type::string) && right.is(aql_type::string) &&
                         left.string().view().size() + right.string().view().size() > maxStringBytes;
    const bool groups = (left.is(aql_type::group) || right.is(aql_type::group)) &&
                        mem_bytes_in_use() > maxGroupMemory;
    if (!strings && !groups)
        return false;
    aql_runtime_error(interpreter.report, 195);
    interpreter.report.stop = 1;
    return true;
}

void add(aql_interpreter &interpreter, const aql_node &node, aql_value &left, aql_value &right,
         aql_value &result)
{
    if (sumTooLarge(interpreter, left, right))
        return;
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
            result.set_integer(wrap(std::int64_t(integerOf(left)) + integerOf(right)));
    } else if (left.is(aql_type::string) && right.is(aql_type::string)) {
        result.set_string(aql_string_concat(left.string(), right.string()));
    } else {
        pairError(interpreter, 152, left, right);
    }
}

// ---- logic

void logical(aql_interpreter &interpreter, const aql_node &node, bool isOr, aql_value &result)
{
    const int rightError = isOr ? 130 : 129;
    aql_value left, right;
    aql_eval(node.left, left);
    bool truth = false;
    if (interpreter.lenient_booleans && truthValue(left, truth)) {
        if (truth == isOr) {
            result.set_boolean(truth);
            return;
        }
        aql_eval(node.right, right);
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
        aql_eval(node.right, right);
        if (right.is(aql_type::boolean))
            result.set_boolean(right.boolean());
        else
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
    } else if (left.is(aql_type::integer)) {
        aql_eval(node.right, right);
        if (!right.is(aql_type::integer))
            aql_type_error(interpreter.report, rightError, left.type(), right.type());
        else
            result.set_integer(isOr ? left.integer() | right.integer()
                                    : left.integer() & right.integer());
    } else if (left.is(aql_type::group)) {
        aql_eval(node.right, right);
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

void groupConstructor(const aql_node &node, aql_value &result)
{
    result.set_group();
    aql_value element;
    for (const aql_node *item = node.right; item; item = item->right) {
        aql_eval(item->left, element);
        result.group().append(element);
    }
}

void selectExpression(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    aql_value source;
    aql_eval(node.left, source);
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

// Both operands, the left one first.
void operands(const aql_node &node, aql_value &left, aql_value &right)
{
    aql_eval(node.left, left);
    aql_eval(node.right, right);
}

void evaluate(aql_interpreter &interpreter, const aql_node &node, aql_value &result)
{
    aql_value left, right;
    switch (node.kind()) {
    case kind::or_operator:
    case kind::and_operator:
        logical(interpreter, node, node.kind() == kind::or_operator, result);
        break;
    case kind::true_constant:
    case kind::false_constant:
        result.set_boolean(node.kind() == kind::true_constant);
        break;
    case kind::less:
    case kind::greater:
    case kind::less_equal:
    case kind::greater_equal:
    case kind::equal:
    case kind::not_equal:
        operands(node, left, right);
        compare(interpreter, node.kind(), left, right, result);
        break;
    case kind::in:
        operands(node, left, right);
        if (right.is(aql_type::group))
            aql_group_member(left, right, result);
        else
            aql_type_error(interpreter.report, 148, left.type(), right.type());
        break;
    case kind::designator:
        // A global without qualifiers, the most frequent operand, is read straight from its entry.
        if (node.designator->qualifier_count == 0 &&
            node.designator->binding.scope_index == aql_scope_table)
            result.copy(*node.designator->binding.entry);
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
        aql_eval(node.left, left);
        logicalNot(interpreter, left, result);
        break;
    case kind::subtract:
        operands(node, left, right);
        subtract(interpreter, left, right, result);
        break;
    case kind::add:
        operands(node, left, right);
        add(interpreter, node, left, right, result);
        break;
    case kind::multiply:
        operands(node, left, right);
        multiply(interpreter, left, right, result);
        break;
    case kind::divide:
        operands(node, left, right);
        divide(interpreter, left, right, result);
        break;
    case kind::string:
        result.set_string(aql_string(node.text));
        break;
    case kind::negate:
        aql_eval(node.right, right);
        negate(interpreter, right, result);
        break;
    case kind::group:
        groupConstructor(node, result);
        break;
    case kind::select:
        selectExpression(interpreter, node, result);
        break;
    case kind::nl:
        result.set_string("\n");
        break;
    case kind::valid:
        aql_eval(node.left, left);
        result.set_boolean(!left.is(aql_type::invalid));
        break;
    case kind::call:
        callExpression(node, result);
        break;
    case kind::power:
        operands(node, left, right);
        power(interpreter, left, right, result);
        break;
    case kind::shift_left:
    case kind::shift_right:
        operands(node, left, right);
        shift(interpreter, left, right, node.kind() == kind::shift_left, result);
        break;
    case kind::mod:
        operands(node, left, right);
        modulo(left, right, result);
        break;
    case kind::plus:
        aql_eval(node.right, right);
        plus(interpreter, right, result);
        break;
    case kind::function_value:
        result.set_function(node.function.function, node.function.name.data(), &interpreter);
        break;
    }
}

} // namespace

void aql_eval(const aql_node *node, aql_value &result)
{
    result.set_invalid();
    if (!node)
        return;
    aql_interpreter &interpreter = *aql_current_interpreter();
    evaluate(interpreter, *node, result);
    if (result.is(aql_type::real) && std::isinf(result.real())) {
        result.set_invalid();
        aql_runtime_error(interpreter.report, 165);
    }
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
