#pragma once

#include "aql_host/host_runner.h"
#include "foundation/geometry.h"

#include <functional>

// A host program run against a drawing file without a window: the drawing is opened (or a new
// one begun), the program adds its elements to the drawing's root group, and the drawing is
// saved. For scripts and tests of host programs.

struct C_drawing_program
{
    const char *program = nullptr;
    const char *drawing = nullptr;   // null: a new, empty drawing
    const char *save = nullptr;      // null: nothing is saved
    C_host_run_options options;
};

// What went wrong beside the program's own return code.
inline constexpr int drawingNotOpened = 1;
inline constexpr int drawingNotSaved = 2;

// Runs the program with the words as its arguments. Answers drawingNotOpened or drawingNotSaved
// (the message was shown), else 0; code receives the program's return code.
int runProgramOnDrawing(const C_drawing_program &run, int count, const char *const *words,
                        int &code);

// Makes a new, empty drawing current for the time of the work, which adds its elements to the
// drawing's root group and may give a box (empty at first) the drawing covers, and saves it as
// target when the work answers true, as a drawing that came from outside: its drawing area is the
// box of its elements widened to that box (the settings keep their own drawing area). Answers
// drawingNotSaved (the message was shown), else 0; the drawing that was current before is
// current again.
int writeNewDrawing(const char *target,
                    const std::function<bool(C_group &root, C_box &area)> &work);
