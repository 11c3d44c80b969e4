#pragma once

// The process-wide state of the annotation floor back to its start (for tests): the loaded
// stroke fonts and the labels' display mode.
void resetAnnotationFloor();
