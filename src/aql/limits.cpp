/*
 * Finds a thread's stack floor once through its pthread attributes and checks the parser's nesting
 * against it; also turns a passed memory limit into a runtime error and a stop.
 */
#include "aql/limits.h"

#include <pthread.h>

#include <cstdint>

constinit thread_local std::uintptr_t aql_stack_floor = UINTPTR_MAX;

namespace {

// The part of the stack kept in reserve below the floor.
thread_local std::uintptr_t stackReserve = 0;

} // namespace

std::uintptr_t aql_find_stack_floor()
{
    if (aql_stack_floor != UINTPTR_MAX)
        return aql_stack_floor;
    pthread_attr_t attributes;
    void *lowest = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstack(&attributes, &lowest, &size);
        pthread_attr_destroy(&attributes);
    }
    // When the system cannot tell, nothing is refused.
    if (!lowest)
        return aql_stack_floor = 0;
    stackReserve = size / 4;
    // For a stack of 8 MiB the floor lies 2 MiB above its lowest address.
    return aql_stack_floor = reinterpret_cast<std::uintptr_t>(lowest) + stackReserve;
}

bool aql_parse_stack_exhausted()
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here < aql_find_stack_floor() - stackReserve / 2;
}

void aql_stop_for_memory(aql_report_state &report)
{
    // Keeps a stop value already set and prevents a second report while the program unwinds.
    if (report.stop)
        return;
    aql_runtime_error(report, 195);
    report.stop = 1;
}
