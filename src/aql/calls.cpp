#include "aql/calls.h"

#include "aql/designators.h"
#include "aql/errors.h"
#include "aql/eval.h"
#include "aql/execute.h"
#include "aql/integer_operands.h"
#include "aql/interpreter.h"
#include "aql/limits.h"
#include "aql/registries.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The frame a function's outer variables are read in: depth enclosing links out from the
// current frame.
aql_frame *enclosingFrame(aql_interpreter &interpreter, std::int32_t depth)
{
    aql_frame *frame = interpreter.current_frame;
    for (std::int32_t level = 0; level < depth && frame->enclosing; ++level)
        frame = frame->enclosing;
    return frame;
}

// The frame of the function's enclosing scope for a call from outside: the newest running call
// of that scope, or the global frame when none runs (its outer variables then read invalid).
aql_frame *runningFrameOf(aql_interpreter &interpreter, const aql_scope &function)
{
    for (aql_frame *frame = interpreter.current_frame; frame; frame = frame->calling)
        if (frame->scope == function.enclosing)
            return frame;
    return &interpreter.global_frame;
}

// Runs the function in a new frame of the owner's value stack and copies its result. bind(base)
// fills the parameter slots while the caller's frame is still current.
template <typename Binder>
void runCall(aql_interpreter &owner, const aql_scope &function, aql_frame *enclosing,
             const char *position, const Binder &bind, aql_value &result)
{
    result.set_invalid();
    aql_value *base = owner.stack_top;
    const std::int32_t slots = aql_function_slots(function);
    // Calls that nest through eval, call_by_group or function values may use up the processor
    // stack before the value stack: both refuse the call alike.
    std::vector<aql_value> &stack = owner.value_stack;
    if (slots >= stack.data() + aql_stack_slots - base || aql_stack_exhausted()) {
        aql_runtime_error(owner.report, 191);
        return;
    }
    // The slots above the top are invalid already; the deepest call so far makes them.
    owner.stack_top = base + slots;
    if (owner.stack_top > std::to_address(stack.end()))
        stack.resize(std::size_t(owner.stack_top - stack.data()));
    bind(base);

    aql_frame frame{enclosing, owner.current_frame, base, &function};
    aql_scope *callerScope = owner.current_scope;
    const char *callerPosition = owner.report.current_position;
    // The records of the tree are the interpreter's own; a function value only points at one.
    owner.current_scope = const_cast<aql_scope *>(&function);
    owner.current_frame = &frame;
    if (position)
        owner.report.current_position = position;
    {
        std::optional<aql_entered> entered;
        if (aql_current_interpreter() != &owner)
            entered.emplace(owner);
        if (function.forward)
            aql_runtime_error(owner.report, 176);
        else
            aql_execute(owner, function.body);
        if (owner.report.stop && !owner.quit)
            aql_runtime_error(owner.report, 173);
    }
    owner.current_frame = frame.calling;
    owner.report.current_position = callerPosition;
    owner.current_scope = callerScope;
    result.copy(base[0]);
    for (std::int32_t slot = 0; slot < slots; ++slot)
        base[slot].release();
    owner.stack_top = base;
}

// The variable an argument names when it is a plain variable: its slot, or for a by-reference
// parameter the variable that one refers to; null for any other argument.
aql_value *argumentVariable(aql_interpreter &interpreter, const aql_node *argument)
{
    if (!argument || argument->kind() != aql_node_kind::designator)
        return nullptr;
    return aql_plain_variable(interpreter, *argument->designator);
}

// Binds the parameters from the last to the first against the argument items (linked last
// first); a missing or surplus argument is error 104. Part of every call of a user function, so
// it takes no call of its own.
[[gnu::always_inline]] inline void bindArguments(aql_interpreter &caller, aql_interpreter &owner,
                                                 const aql_scope &function,
                                                 const aql_argument *argument, aql_value *base)
{
    for (const aql_symbol *symbol = function.symbols.get(); symbol; symbol = symbol->next.get()) {
        if (symbol->kind != aql_symbol_kind::parameter)
            continue;
        if (!argument) {
            aql_runtime_error(owner.report, 104);
            continue;
        }
        aql_value &parameter = base[symbol->slot];
        std::int32_t integer = 0;
        if (!symbol->by_reference && aql_integer_operand(caller, *argument->expression, integer))
            parameter.set_integer(integer);
        else if (!symbol->by_reference)
            aql_eval(caller, argument->expression, parameter);
        else if (aql_value *variable = argumentVariable(caller, argument->expression))
            parameter.set_reference(variable);
        argument = argument->next;
    }
    if (argument)
        aql_runtime_error(owner.report, 104);
}

// The same against values from the end of a null-ended array.
void bindValues(aql_interpreter &owner, const aql_scope &function, aql_value *const *values,
                aql_value *base)
{
    std::size_t count = 0;
    while (values && values[count])
        ++count;
    for (const aql_symbol *symbol = function.symbols.get(); symbol; symbol = symbol->next.get()) {
        if (symbol->kind != aql_symbol_kind::parameter)
            continue;
        if (count == 0) {
            aql_runtime_error(owner.report, 104);
            continue;
        }
        aql_value *value = values[--count];
        if (symbol->by_reference)
            base[symbol->slot].set_reference(value);
        else
            base[symbol->slot].copy(*value);
    }
    if (count != 0)
        aql_runtime_error(owner.report, 104);
}

// ---- methods

bool argumentMatches(const aql_parameter &parameter, const aql_value &argument)
{
    if (argument.type() != parameter.type)
        return false;
    return parameter.type != aql_type::object || !parameter.object_type ||
           argument.object()->type == parameter.object_type;
}

// Whether the overload's parameters and the evaluated arguments pair from first to last; notes
// the variables of its by-reference parameters.
bool matchOverload(aql_interpreter &interpreter, const aql_method &method,
                   const std::vector<const aql_node *> &arguments, const aql_value *records,
                   std::vector<aql_value *> &variables)
{
    std::size_t index = 0;
    const aql_parameter *parameter = method.parameters;
    for (; parameter && parameter->present; ++parameter, ++index) {
        if (index == arguments.size())
            return false;
        variables[index] = nullptr;
        if (parameter->type == aql_type::reference) {
            variables[index] = argumentVariable(interpreter, arguments[index]);
            if (!variables[index])
                return false;
        } else if (!argumentMatches(*parameter, records[index])) {
            return false;
        }
    }
    return index == arguments.size();
}

std::string overloadList(const aql_method &method)
{
    std::string list;
    for (const aql_method *overload = &method; overload; overload = overload->next_overload) {
        list += "\n         ";
        list += overload->pattern;
        list += " ( ";
        const char *separator = "";
        for (const aql_parameter *parameter = overload->parameters; parameter && parameter->present;
             ++parameter) {
            list += separator;
            list += parameter->type == aql_type::object && parameter->object_type
                        ? parameter->object_type->name
                        : aql_type_name(parameter->type);
            separator = ", ";
        }
        list += " )";
    }
    return list;
}

void callMethod(aql_interpreter &interpreter, const aql_value &method,
                const aql_argument *argumentList, aql_value &result)
{
    std::vector<const aql_node *> arguments;
    for (const aql_argument *argument = argumentList; argument; argument = argument->next)
        arguments.insert(arguments.begin(), argument->expression);
    // Each argument is evaluated once, the last first, whichever overload takes it.
    std::vector<aql_value> records(arguments.size() + 1);
    for (std::size_t i = arguments.size(); i-- > 0;)
        aql_eval(arguments[i], records[i]);
    std::vector<aql_value *> variables(arguments.size());
    for (const aql_method *overload = method.method(); overload;
         overload = overload->next_overload) {
        if (!matchOverload(interpreter, *overload, arguments, records.data(), variables))
            continue;
        overload->handler(method.object(), records.data(), result);
        for (std::size_t i = 0; i < variables.size(); ++i)
            if (variables[i])
                variables[i]->copy(records[i]);
        return;
    }
    aql_runtime_error_operand(interpreter.report, 189, overloadList(*method.method()));
}

constexpr std::int32_t maxArguments = 62;
// Most calls pass a few arguments: their values take a small array, with an invalid value
// behind the last, as in the large one.
constexpr std::int32_t fewArguments = 4;

// Evaluates the count arguments (linked last first) into an array of Capacity values and calls
// the builtin or host function of that name with them.
template <std::int32_t Capacity>
void callByName(const char *name, const aql_argument *arguments, std::int32_t count,
                aql_value &result)
{
    std::array<aql_value, Capacity> records;
    std::int32_t index = count;
    for (const aql_argument *argument = arguments; argument; argument = argument->next)
        aql_eval(argument->expression, records[std::size_t(--index)]);
    aql_call_function(name, records.data(), count, result);
}

} // namespace

std::int32_t aql_function_slots(const aql_scope &function)
{
    return (function.symbols ? function.symbols->slot : 0) + 1;
}

void aql_call_user_function(const aql_scope &function, const aql_argument *arguments,
                            std::int32_t depth, aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    runCall(interpreter, function, enclosingFrame(interpreter, depth), nullptr,
            [&](aql_value *base) {
                bindArguments(interpreter, interpreter, function, arguments, base);
            },
            result);
}

void aql_call_with_values(const aql_scope &function, aql_value *const *values, std::int32_t depth,
                          aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    runCall(interpreter, function, enclosingFrame(interpreter, depth), function.position,
            [&](aql_value *base) { bindValues(interpreter, function, values, base); }, result);
}

int aql_call_by_name(aql_interpreter &interpreter, const char *name, aql_value &result,
                     aql_value *const *values)
{
    if (!interpreter.program)
        return -1;
    const aql_scope &scope = interpreter.current_scope ? *interpreter.current_scope
                                                       : *interpreter.program;
    const aql_function_found found = aql_find_function(scope, name);
    if (!found.symbol)
        return -1;
    const aql_interrupt_guard interrupts;
    const aql_entered entered(interpreter);
    aql_registry_resolve();
    aql_call_with_values(*found.symbol->function, values, found.depth, result);
    return 0;
}

int aql_call_function_value(const aql_value &function, aql_value &result,
                            aql_value *const *values)
{
    if (!function.is(aql_type::function) || !function.function_owner() ||
        !function.function_owner()->program)
        return -1;
    aql_interpreter &owner = *function.function_owner();
    const aql_interrupt_guard interrupts;
    const aql_entered entered(owner);
    aql_registry_resolve();
    runCall(owner, *function.function(), runningFrameOf(owner, *function.function()),
            function.function()->position,
            [&](aql_value *base) { bindValues(owner, *function.function(), values, base); },
            result);
    return 0;
}

void aql_call(const aql_statement &call, aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    const aql_designator &designator = *call.call.designator;
    result.set_invalid();
    if (designator.binding.scope_index == aql_scope_unresolved &&
        (designator.flags & aql_designator_flag::call_by_name) &&
        designator.qualifier_count == 0) {
        std::int32_t count = 0;
        for (const aql_argument *argument = call.call.arguments; argument; argument = argument->next)
            ++count;
        if (count < fewArguments)
            callByName<fewArguments>(designator.name.data(), call.call.arguments, count, result);
        else
            callByName<maxArguments>(designator.name.data(), call.call.arguments, count, result);
        return;
    }
    aql_value callee;
    aql_designator_get(designator, callee);
    if (callee.is(aql_type::function) && callee.function_owner()) {
        aql_interpreter &owner = *callee.function_owner();
        const aql_scope &function = *callee.function();
        runCall(owner, function, runningFrameOf(owner, function), nullptr,
                [&](aql_value *base) {
                    bindArguments(interpreter, owner, function, call.call.arguments, base);
                },
                result);
    } else if (callee.is(aql_type::method)) {
        callMethod(interpreter, callee, call.call.arguments, result);
    } else {
        aql_runtime_error(interpreter.report, 136);
    }
}

namespace {

aql_call_guard callGuard = nullptr;

// A function that answers a called name: the value a table or source gave for it and the
// handler that runs it.
struct Definition
{
    aql_value function;
    aql_function_handler handler;
};

void runDefinition(Definition &definition, aql_value *arguments, std::int32_t count,
                   aql_value &result)
{
    result.set_invalid();
    definition.handler(definition.function, arguments, count, result);
}

std::function<void()> deferredCall(Definition definition, aql_value *arguments,
                                   std::int32_t count, aql_value &result)
{
    return [definition, arguments, count, &result]() mutable {
        runDefinition(definition, arguments, count, result);
    };
}

} // namespace

aql_call_guard aql_set_call_guard(aql_call_guard guard)
{
    return std::exchange(callGuard, guard);
}

void aql_call_function(const char *name, aql_value *arguments, std::int32_t count,
                       aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    if (callGuard && !callGuard(name)) {
        result.set_invalid();
        aql_runtime_error_operand(interpreter.report, 196, name);
        return;
    }
    // call_by_group can call itself without a user function in between.
    if (aql_stack_exhausted()) {
        result.set_invalid();
        aql_runtime_error(interpreter.report, 191);
        return;
    }
    // A single definition runs at once and reports its errors at once; several definitions, or
    // a call made while others are being tried, go through the trial that keeps each one's
    // reports.
    std::optional<Definition> first;
    std::vector<std::function<void()>> definitions;
    const auto found = [&](Definition definition) {
        if (!first) {
            first = definition;
            return;
        }
        if (definitions.empty())
            definitions.push_back(deferredCall(*first, arguments, count, result));
        definitions.push_back(deferredCall(definition, arguments, count, result));
    };
    for (aql_function_table *table = aql_function_tables(); table; table = table->next) {
        aql_value function;
        aql_function_lookup(*table, name, function);
        if (!function.is(aql_type::object))
            continue;
        const auto *row = static_cast<const aql_function_row *>(function.object()->data);
        if (row->handler)
            found({function, row->handler});
    }
    for (aql_call_handler *callable = aql_callable_sources(); callable; callable = callable->next) {
        aql_value function;
        aql_symbol_lookup(*callable->source, name, function);
        if (!function.is(aql_type::invalid))
            found({function, callable->handler});
    }
    if (first && definitions.empty() && interpreter.report.call_trace.next == 0) {
        runDefinition(*first, arguments, count, result);
        return;
    }
    if (first && definitions.empty())
        definitions.push_back(deferredCall(*first, arguments, count, result));
    aql_try_definitions(interpreter.report, name, definitions);
}
