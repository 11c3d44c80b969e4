#pragma once

#include <sched.h>

// Keeps the calling thread, and the threads it starts, on one processor while it lives: the
// code under test then finds one processor to work on and does its work one job after the other.
class C_one_processor
{
public:
    C_one_processor()
    {
        sched_getaffinity(0, sizeof before, &before);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~C_one_processor() { sched_setaffinity(0, sizeof before, &before); }
    C_one_processor(const C_one_processor &) = delete;
    C_one_processor &operator=(const C_one_processor &) = delete;

private:
    cpu_set_t before;
};
