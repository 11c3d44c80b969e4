#pragma once

#include "devices/plot_device.h"
#include "foundation/geometry.h"
#include "foundation/system_function.h"

class C_system_function_registry;

// Plots a window of the drawing into a plot file of the current plotter, or prints it when the
// printer switch of the settings is on. Code 1 plots the drawing area; code 2 prints the drawing
// area whatever the switch says; any other code plots the window the function holds, which a call
// with a box sets. The window is widened, so that elements on its edges stay whole.
//
// The plot file is "<plot folder>/<name>.<extension>": the name asked (message 74, "plot" kept
// when the answer is empty or unchanged; a cancel plots nothing), the extension that of the
// plotter's plot type. Answers 0, 174 when the plotter has no plot type or one no device
// writes, 261 when no plot folder can be made, 60 when the file or the printer cannot be opened.
class D_plot_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
    int executeWithBox(int code, const C_box &box) override;

    static constexpr int drawingAreaCode = 1;
    static constexpr int printCode = 2;

private:
    C_box window;
};

// The window a plot covers: grown by 0.001 / plot factor on every side.
C_box widenedPlotWindow(const C_box &window, double plotFactor);
// The plot record of a window by the settings: the window widened, its lower left corner as
// origin, the plot factor as scale and the plot switches; the device's status goes to status.
C_plot_params plotParamsFor(const C_box &window, int *status);

// Function 7.
void registerPlotFunctions(C_system_function_registry &registry);
