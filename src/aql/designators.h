#pragma once

#include "aql/interpreter.h"
#include "aql/tree.h"
#include "aql/values.h"

// Run-time access to variables through their bindings and designators: the slot a binding names
// in the running frames, and a designator's value read or written through its qualifiers.

// The slot of a binding that names an enclosing frame's variable or an unresolved name.
aql_value *aql_outer_slot_address(aql_interpreter &interpreter, const aql_binding &binding);

// The value a binding names: a table entry, a slot of the frame the scope index leads to from
// the current frame, or the always invalid dummy value of an unresolved name. Every variable
// access asks, so the two frequent cases, a table entry and the current frame, are inline.
inline aql_value *aql_slot_address(aql_interpreter &interpreter, const aql_binding &binding)
{
    if (binding.scope_index == aql_scope_table)
        return binding.entry;
    if (binding.scope_index == 0 && interpreter.current_frame->base)
        return interpreter.current_frame->base + binding.slot;
    return aql_outer_slot_address(interpreter, binding);
}

// The variable a by-reference parameter refers to, or the value itself when it holds no
// reference.
inline aql_value *aql_dereference(aql_value *value)
{
    return value->is(aql_type::reference) ? value->reference() : value;
}

// Reads the designator: its base value (the current element, a predefined name from the symbol
// sources, or the variable), then each qualifier in turn. Failures leave the result invalid.
void aql_designator_get(const aql_designator &designator, aql_value &result);

// Writes the new value through the designator's last qualifier, the others being read; the base
// variable's group or object is shared, so the variable changes. Answers false, the target left
// unchanged, when a qualifier fails.
bool aql_designator_set(const aql_designator &designator, const aql_value &new_value, bool dynamic);
