#pragma once

// The heap of the process, for a run that takes and frees much memory in rounds.

// From now on the memory the process frees stays with it for what it takes next: blocks up to
// 32 MB come from the heap rather than from mappings of their own, and the heap is never cut
// back. A run that converts one drawing after the other then takes fresh pages from the kernel,
// which clears each one, for its largest drawing only, not again for every drawing. For a
// process that ends with its run.
void keepFreedMemory();
