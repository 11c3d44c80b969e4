#pragma once

#include <cstdint>

// The count of tight chained dimensions drawn one after another: a tight member draws a point at
// its joint when the member drawn just before it was tight as well. The screen drawing, the pen
// drawing and the exports share it; the chain command resets it.
int16_t &tightChainCount();

// The process-wide state of the dimension floor back to its start (for tests): the chain count, the
// skipped warning of a dimension without references, the fit table and the tolerance lookup, and
// the registry of rule sets and variable tables.
void resetDimensionFloor();
