#pragma once

// The process-wide state of the elements floor back to its start (for tests): the options of
// the construction routines.
void resetElementsFloor();
