#pragma once

#include "foundation/geometry.h"
#include "foundation/system_function.h"

class C_system_function_registry;

// System function 93: the large-format plotter tool "oce" turns a drawing file into the output
// file "<plot folder>/<name>.out" (the name asked with message 239), which "binbiff" sends to
// the plotter. Code 1 sends a drawing file asked with message 726 (the drawing path as default),
// code 2 the current drawing in the window the function holds (written to a temporary drawing
// file), code 3 sends an output file made before. Any other code runs the tool on no file
// with the window. Every outside name reaches the shell quoted.
//
// Answers 0, or: 240 no such output file, 261 no plot folder, 725 the tool failed or its output
// cannot be moved or the drawing cannot be written, 727 no such drawing file, 728 and 729 the
// tool's errors 2 and 3, 730 the output cannot be sent. A cancelled question does nothing.
class D_large_format_plot : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
    int executeWithBox(int code, const C_box &box) override;

    static constexpr int sendDrawingFile = 1;
    static constexpr int sendDrawing = 2;
    static constexpr int sendOutputAgain = 3;

private:
    C_box window;
};

void registerLargeFormatPlot(C_system_function_registry &registry);
