#pragma once

// The process-wide state of the annotation floor back to its start (for tests): the loaded
// stroke fonts, the note of a character a font lacks, and the labels' display mode.
void resetAnnotationFloor();
