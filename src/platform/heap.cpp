#include "platform/heap.h"

#include <climits>

#include <malloc.h>

void keepFreedMemory()
{
    // The largest block the heap hands out itself.
    constexpr int largestHeapBlock = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, largestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}
