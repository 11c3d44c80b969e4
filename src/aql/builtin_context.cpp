/*
 * Keeps one process-wide pointer to the installed context without owning it, so a context must
 * outlive its installation; the silent fallback is built on first use.
 */
#include "aql/builtin_context.h"

#include <utility>

namespace {

aql_builtin_context *installed = nullptr;

aql_builtin_context &silentContext()
{
    static aql_report_state state;
    static aql_builtin_context context{&state, {}, nullptr};
    return context;
}

} // namespace

aql_builtin_context &aql_current_builtin_context()
{
    return installed ? *installed : silentContext();
}

aql_builtin_context *aql_set_builtin_context(aql_builtin_context *context)
{
    return std::exchange(installed, context);
}
