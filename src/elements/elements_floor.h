#pragma once

// The process-wide state of the elements floor back to its start (for tests): the options of
// the construction routines and the running numbers of the numbered marks, which the elements
// read.
void resetElementsFloor();
