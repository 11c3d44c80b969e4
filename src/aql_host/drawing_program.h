#pragma once

#include "aql_host/host_runner.h"
#include "foundation/geometry.h"

#include <functional>
#include <optional>

// A host program run against a drawing file without a window: the drawing is opened (or a new
// one begun), the program adds its elements to the drawing's root group, and the drawing is
// saved. For scripts and tests of host programs.

struct C_drawing_program
{
    const char *program = nullptr;
    const char *drawing = nullptr;   // null: a new, empty drawing
    const char *save = nullptr;      // null: nothing is saved
    // Not null: the saved drawing's drawing area is the box of its elements, widened to this
    // box (which may be empty), as for a drawing that came from outside; the settings keep
    // their own drawing area.
    const C_box *area = nullptr;
    // Saves also after a program that ended with an error (a negative return code), whose
    // drawing may be half made.
    bool saveAfterError = false;
    C_host_run_options options;
};

// What went wrong beside the program's own return code.
inline constexpr int drawingNotOpened = 1;
inline constexpr int drawingNotSaved = 2;
inline constexpr int drawingReadOnly = 3;        // the file to save is there and read-only
inline constexpr int notSavedAfterError = 4;     // the program ended with an error

// Runs the program with the words as its arguments. Answers drawingNotOpened, drawingNotSaved,
// drawingReadOnly (nothing was written) or notSavedAfterError, else 0; code receives the
// program's return code.
int runProgramOnDrawing(const C_drawing_program &run, int count, const char *const *words,
                        int &code);

// Makes a new, empty drawing current for the time of the work, which adds its elements to the
// drawing's root group and answers a box, or none when nothing is to be saved; the drawing is
// saved as target with the drawing area that covers its elements and that box. Answers
// drawingNotSaved (the message was shown), else 0; the drawing that was current before is
// current again.
int writeNewDrawing(const char *target,
                    const std::function<std::optional<C_box>(C_group &root)> &work);
