#pragma once

#include <string>

// Large drawings put hundreds of megabytes of small objects on the heap, and most of a first load
// is the kernel handing out fresh 4 KB pages. The C library backs its heap with transparent huge
// pages when its tunable glibc.malloc.hugetlb is 1, but reads the tunable only when a process
// starts.

// The GLIBC_TUNABLES value with glibc.malloc.hugetlb=1 added to the one given (null: unset);
// empty when the given value names the tunable already, whatever its value.
std::string tunablesWithHugePages(const char *current);

// Starts the program again with the tunable set, unless it is set already; returns (and the
// program goes on as it is) when the program cannot be started again. argv is main's.
void restartWithHugePageHeap(char **argv);
