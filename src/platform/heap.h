#pragma once

// The heap of the process, for a run that takes and frees much memory in rounds.

// From now on the memory the process frees stays with it for what it takes next: blocks up to
// 1 MB (the buffers of an everyday drawing's file and PDF streams) come from the heap rather than
// from mappings of their own, and the heap is never cut back. A run that converts one drawing
// after the other then takes fresh pages from the kernel, which clears each one, once, not again
// for every drawing. A larger block the heap has no room for is still mapped on its own and goes
// back when freed, so that a big drawing's peak does not grow by it. All threads share the one
// heap, so that what one frees serves the others. For a process that ends with its run.
void keepFreedMemory();
