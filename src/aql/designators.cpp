/*
 * Reads and writes what a designator denotes: a base value, taken from the current element, a
 * predefined name or a variable's slot, with qualifiers applied to it. Both entry points fetch the
 * base before they evaluate the qualifiers, and both work on the current interpreter, so one must
 * be entered first. Assignment passes on a copy of the base, not the slot itself.
 */
#include "aql/designators.h"

#include "aql/eval.h"
#include "aql/interpreter.h"
#include "aql/registries.h"
#include "aql/variables.h"

#include <array>
#include <span>

namespace {

// The predefined name from the symbol sources, the first that knows it answering.
void predefinedValue(const aql_designator &designator, aql_value &result)
{
    for (aql_symbol_source *source = aql_symbol_sources(); source; source = source->next) {
        aql_symbol_lookup(*source, designator.name.data(), result);
        if (!result.is(aql_type::invalid))
            return;
    }
}

void baseValue(aql_interpreter &interpreter, const aql_designator &designator, aql_value &result)
{
    if (designator.flags & aql_designator_flag::current_element) {
        if (interpreter.has_current_element)
            result.copy(interpreter.current_element);
        else
            result.set_invalid();
        return;
    }
    if (designator.binding.scope_index == aql_scope_unresolved) {
        // With no symbol source registered the lookup loop never writes result, so an old value
        // would survive without this.
        result.set_invalid();
        predefinedValue(designator, result);
        return;
    }
    aql_value *slot = aql_slot_address(interpreter, designator.binding);
    // A by-reference parameter's slot holds only a reference; the value copied is that of the
    // variable behind it.
    if (designator.binding.by_reference)
        slot = aql_dereference(slot);
    result.copy(*slot);
}

// The qualifiers as values: a name as a string, an expression as its value.
using qualifier_values = std::array<aql_value, aql_max_qualifiers>;

// Evaluates from first to last: an expression worth 3 followed by the name x gives 3 and "x". The
// span points into values, which must outlive it.
std::span<const aql_value> qualifierValues(const aql_designator &designator,
                                           qualifier_values &values)
{
    for (std::size_t i = 0; i < designator.qualifier_count; ++i) {
        const aql_qualifier &qualifier = designator.qualifiers[i];
        if (qualifier.expression)
            aql_eval(qualifier.expression, values[i]);
        else
            values[i].set_string(aql_string(qualifier.name));
    }
    return {values.data(), designator.qualifier_count};
}

} // namespace

aql_value *aql_outer_slot_address(aql_interpreter &interpreter, const aql_binding &binding)
{
    if (binding.scope_index < 0)
        return &aql_dummy_value();
    aql_frame *frame = interpreter.current_frame;
    // A scope_index of 2 follows two enclosing links, or fewer when the outermost frame comes
    // sooner.
    for (std::int32_t level = 0; level < binding.scope_index && frame->enclosing; ++level)
        frame = frame->enclosing;
    // A frame without a base has no slots to offset into.
    if (!frame->base)
        return &aql_dummy_value();
    return frame->base + binding.slot;
}

void aql_designator_get(const aql_designator &designator, aql_value &result)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    if (designator.qualifier_count == 0) {
        baseValue(interpreter, designator, result);
        return;
    }
    aql_value base;
    baseValue(interpreter, designator, base);
    qualifier_values values;
    aql_qualifiers_get(interpreter.report, base, qualifierValues(designator, values), result);
}

bool aql_designator_set(const aql_designator &designator, const aql_value &new_value, bool dynamic)
{
    aql_interpreter &interpreter = *aql_current_interpreter();
    aql_value base;
    baseValue(interpreter, designator, base);
    qualifier_values values;
    return aql_qualifiers_set(interpreter.report, base, qualifierValues(designator, values),
                              new_value, dynamic);
}
