#include "platform/heap.h"

#include <climits>

#include <malloc.h>

void keepFreedMemory()
{
    // The largest block the heap hands out itself.
    constexpr int largestHeapBlock = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    // One heap for all threads: what a thread frees serves the next block on any other, where
    // a heap of each thread's own would keep its freed memory for itself.
    mallopt(M_ARENA_MAX, 1);
}
