#pragma once

#include "aql/errors.h"
#include "aql/pool.h"

#include <cstdint>

// What keeps a running program from ending the whole process: its nesting (eval within eval,
// calls through call_by_group and function values) may take only part of the processor stack,
// and its values only so much memory (see mem_over_limit).

// The lowest stack address that nesting may reach in this thread; the highest address until the
// thread's first check finds the real one.
extern constinit thread_local std::uintptr_t aql_stack_floor;
// Finds and keeps the floor of the calling thread's stack: a quarter of the stack stays in
// reserve for what runs between two checks (expressions and blocks nested as deep as the parser
// allows, a parse, a builtin).
std::uintptr_t aql_find_stack_floor();

// Whether the processor stack below the caller is nearly used up. Every call is checked, since
// only calls let a program nest without end.
inline bool aql_stack_exhausted()
{
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return here < aql_stack_floor && here < aql_find_stack_floor();
}

// The same for the parser, which may go on into half of the reserve: a program nesting through
// eval is then refused by the call (error 191), not by the parse of its text (error 172).
bool aql_parse_stack_exhausted();

// Reports error 195 and stops the program, unless it is stopping already.
void aql_stop_for_memory(aql_report_state &report);

// Whether the values hold more memory than a program may take; checked before every step of the
// evaluation.
inline bool aql_memory_exhausted(aql_report_state &report)
{
    if (!mem_over_limit)
        return false;
    aql_stop_for_memory(report);
    return true;
}
