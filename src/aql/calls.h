#pragma once

#include "aql/tree.h"
#include "aql/values.h"

// Calls of user functions, of builtin and host functions by name, and of function and method
// values. A user function's call takes a frame of its slots on the interpreter's value stack:
// slot 0 its result, then its parameters and locals.

class aql_interpreter;

// The number of value-stack slots a call of the function takes: its result and its symbols.
std::int32_t aql_function_slots(const aql_scope &function);

// A call from a call node: the parameters are bound from the argument expressions, evaluated in
// the caller's frame from the last to the first; depth is the number of scopes between the call
// and the function's declaration. A stack overflow (error 191) refuses the call: of the value
// stack, or of the processor stack when calls nest through eval or function values.
void aql_call_user_function(const aql_scope &function, const aql_argument *arguments,
                            std::int32_t depth, aql_value &result);

// A call from outside with ready values (the array ends with null): a by-reference parameter
// refers to the given value, a by-value one gets a copy.
void aql_call_with_values(const aql_scope &function, aql_value *const *values, std::int32_t depth,
                          aql_value &result);

// Calls the user function of that name visible from the interpreter's current scope with the
// values (ending with null, or none). Answers 0, or -1 when there is no such function or no
// program.
int aql_call_by_name(aql_interpreter &interpreter, const char *name, aql_value &result,
                     aql_value *const *values);

// Calls the function of a function value in the interpreter that owns it. Answers 0, or -1 when
// the value is no function value or its interpreter has no program.
int aql_call_function_value(const aql_value &function, aql_value &result,
                            aql_value *const *values);

// A call of a builtin, host function, method or function value (statement kind 26).
void aql_call(const aql_statement &call, aql_value &result);

// Calls a builtin or host function by name: the function tables, the latest registered first,
// then the callable sources; the first definition that reports no error wins, and when none
// does, the errors of all are shown (136 when there is no definition). When the processor stack
// is nearly used up, the call is refused with error 191.
void aql_call_function(const char *name, aql_value *arguments, std::int32_t count,
                       aql_value &result);

// Whether a program may call the builtin of this name. A host that confines its programs installs
// a guard; a refused call is error 196 and calls nothing. Without a guard every builtin may be
// called. Answers the guard installed before.
using aql_call_guard = bool (*)(const char *name);
aql_call_guard aql_set_call_guard(aql_call_guard guard);
