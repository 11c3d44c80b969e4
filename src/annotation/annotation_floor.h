#pragma once

// The process-wide state of the annotation floor back to its start (for tests): the loaded
// stroke fonts.
void resetAnnotationFloor();
