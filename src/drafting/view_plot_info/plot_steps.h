#pragma once

#include "foundation/handler.h"

// The steps that send the window of points 1 and 0 out of the program: into a plot file, to the
// large-format plotter tool, or into a file of a chosen output kind. The plot steps answer the
// result of their output: 0, or the number of the message to show.

// The window into the current plotter's plot file (system function 7 with that window).
class A_plot_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The window to the large-format plotter tool (system function 93, code 2).
class A_large_plot_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The window written to a file chosen in the file selector (dialog 105): area kind 1 a TIFF,
// 2 a JPG, 3 a PDF, 4 an EPS file; the kind is the output mode of this one output, the mode
// before it comes back afterwards. Nothing chosen answers 0 and leaves no window behind for a
// later output. A failed output shows its message; the step answers 0.
template <int areaKind> class A_export_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

extern template class A_export_window<1>;
extern template class A_export_window<2>;
extern template class A_export_window<3>;
extern template class A_export_window<4>;
