#include "aql_host/host_state.h"

#include "aql/builtin_context.h"
#include "aql/errors.h"
#include "database/group.h"

#include <limits>

C_host_state &hostState()
{
    static C_host_state state;
    return state;
}

void resetHostState()
{
    endHostRun();
    hostState() = C_host_state();
}

std::int32_t handleOf(C_geometric *element)
{
    C_host_state &state = hostState();
    // Handles are never given twice in one process; after two thousand million of them the
    // count starts over, long after the runs that held the first ones ended.
    if (state.lastHandle == std::numeric_limits<std::int32_t>::max())
        state.lastHandle = 0;
    const std::int32_t handle = ++state.lastHandle;
    state.handles[handle] = element;
    return handle;
}

C_geometric *elementOfHandle(std::int32_t handle)
{
    const auto &handles = hostState().handles;
    const auto found = handles.find(handle);
    return found == handles.end() ? nullptr : found->second;
}

bool isContour(const C_geometric *element)
{
    return hostState().contourSet.contains(element);
}

C_group *keepContour(std::unique_ptr<C_group> contour)
{
    C_host_state &state = hostState();
    state.contourSet.insert(contour.get());
    state.contours.push_back(std::move(contour));
    return state.contours.back().get();
}

void endHostRun()
{
    C_host_state &state = hostState();
    state.handles.clear();
    state.contourSet.clear();
    state.contours.clear();
}

void hostReport(int number, const char *name)
{
    aql_runtime_error_operand(*aql_current_builtin_context().state, number, name);
}
