/*
 * Keeps the one state that the host functions share and gives a program's elements their numbers.
 * A handle is a position in the current run's list plus the run's first number, so a lookup is a
 * subtraction and a range check. Ending a run empties the list and moves the first number on,
 * which makes the handles before it fail.
 */
#include "aql_host/host_state.h"

#include "aql/errors.h"
#include "aql/interpreter.h"
#include "aql/messages.h"
#include "aql/system.h"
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
    state.handles.push_back(element);
    return state.firstHandle + static_cast<std::int32_t>(state.handles.size() - 1);
}

C_geometric *elementOfHandle(std::int32_t handle)
{
    const C_host_state &state = hostState();
    // Widened to 64 bits so that a strongly negative handle cannot overflow the subtraction.
    const std::int64_t index = std::int64_t(handle) - state.firstHandle;
    if (index < 0 || index >= static_cast<std::int64_t>(state.handles.size()))
        return nullptr;
    return state.handles[static_cast<std::size_t>(index)];
}

bool isContour(const C_geometric *element)
{
    return hostState().contourSet.contains(element);
}

C_group *keepContour(std::unique_ptr<C_group> contour)
{
    C_host_state &state = hostState();
    // The raw pointer goes into the set before the move, which leaves contour null.
    state.contourSet.insert(contour.get());
    state.contours.push_back(std::move(contour));
    return state.contours.back().get();
}

void endHostRun()
{
    C_host_state &state = hostState();
    // The next run's handles follow this run's, so none of these names an element again; long
    // before the numbers run out they start over.
    const std::int64_t next = std::int64_t(state.firstHandle) + std::int64_t(state.handles.size());
    // A run that began at 1 and gave out 3 handles makes the next begin at 4.
    state.firstHandle = next > std::numeric_limits<std::int32_t>::max() / 2 ? 1
                                                                             : std::int32_t(next);
    state.handles.clear();
    state.lineWeight = 0;
    state.contourSet.clear();
    state.contours.clear();
}

void hostReport(int number, const char *name)
{
    const C_host_state &state = hostState();
    // Checked first, so no text is composed for a report that is dropped.
    if (!state.reportSink)
        return;
    C_host_report report;
    report.number = number;
    report.text = aql_fill_operand(aql_error_text(number), name);
    if (const aql_interpreter *interpreter = aql_current_interpreter()) {
        const aql_location place =
            aql_source_position(*interpreter, interpreter->report.current_position);
        report.file = place.file;
        report.line = place.line;
    }
    state.reportSink(report);
}
