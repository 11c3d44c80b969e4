#pragma once

#include "aql/errors.h"
#include "aql/registries.h"
#include "aql/values.h"

#include <cstdint>
#include <functional>

struct aql_translation_table;   // the interpreter's, of translation_table and translate

// What a builtin function reaches of the interpreter that calls it: the report state its errors
// go to, the interpreter's output (flushed before another program writes to the same screen) and
// its translation table. The interpreter installs its context on every entry and puts the
// previous one back when it returns.
struct aql_builtin_context
{
    aql_report_state *state = nullptr;   // never null in an installed context
    std::function<void()> flush_output;   // may be empty: nothing to flush
    aql_translation_table *translation_table = nullptr;   // null: the one of the process
};

// The installed context; while none is installed, one whose reports go nowhere.
aql_builtin_context &aql_current_builtin_context();
// Installs the context (null: none) and answers the one installed before.
aql_builtin_context *aql_set_builtin_context(aql_builtin_context *context);

// A builtin written as (context, arguments, count, result), called from a function table row
// with the current context.
using aql_builtin_handler = void (*)(aql_builtin_context &context, aql_value *arguments,
                                     std::int32_t count, aql_value &result);

template <aql_builtin_handler handler>
void aql_builtin_row(aql_value &, aql_value *arguments, std::int32_t count, aql_value &result)
{
    handler(aql_current_builtin_context(), arguments, count, result);
}
