#include "platform/heap.h"

#include <climits>

#include <malloc.h>

void keepFreedMemory()
{
    // The largest block the heap may hand out itself; the C library refuses more.
    constexpr int largestHeapBlock = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}
