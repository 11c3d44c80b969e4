#pragma once

#include "devices/plot_device.h"
#include "foundation/geometry.h"
#include "foundation/system_function.h"

#include <string>

class C_system_function_registry;

// Plots a window of the drawing into a plot file of the current plotter, or prints it when the
// printer switch of the settings is on. Code 1 plots the drawing area; code 2 prints the drawing
// area whatever the switch says; any other code plots the window the function holds, which a call
// with a box sets. The window is widened, so that elements on its edges stay whole.
//
// The plot file is "<plot folder>/<name>.<extension>": the name asked (message 74, "plot" kept
// when the answer is empty or unchanged; a cancel plots nothing), the extension that of the
// plotter's plot type; a type that no device writes ("CGM") writes nothing. Answers 0, 174
// when the plotter has no plot type, 261 when no plot folder can be made, 60 when the file or
// the printer cannot be opened.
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

// The scripts of the library's "script" folder that hand plot files to the plotters and
// hardcopy devices. Each runs through the shell with its arguments quoted, so that no name given
// by the user is ever run; the script's exit code answers: 0 success, 2 the device is not
// reachable (the message of the function), anything else (a script that cannot be run included)
// 148.

// Function 15: the plotter script (the text names another script when a file of that name
// exists; else "plotter.cmd" of the user's, the administrator's or the installation's script
// folder) with the current plotter number and a plot file of the plotter's type: the name asked
// (message 239) in the plot folder, else in the current folder; a name with "*" is a pattern
// the script resolves. Answers 174 without a plot type, 240 when the file is not there, 177
// when the script answers 2.
class D_plotter_script : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Function 52: the script "rm_plotter.cmd" removes the current plotter's jobs. Answers 177 when
// the script answers 2.
class D_remove_plotter : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Function 54: kept for the menus and the file commands that call it; it has nothing to do.
class D_group_transfer : public D_no_operation
{
public:
    using D_no_operation::D_no_operation;
};

// Function 61: after the question 171, the script "hardcopy.cmd" makes a hardcopy on the
// device configured for the current hardcopy number. Answers 174 when the device has no
// configuration, 176 when the script answers 2.
class D_hardcopy : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Function 62: the script "hardcopy.cmd" prints a file: the name asked (message 172, the text of
// message 173 as default; a name without a leading "/" lies in the default's folder). A cancel
// does nothing. Answers 175 when the script answers 2.
class D_hardcopy_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The plot folder "~plot", made with the user folder when missing; empty when it cannot be made.
std::string madePlotFolder();
// The file of the name in the plot folder, else in the current folder; empty when neither holds
// it.
std::string existingPlotFile(const std::string &folder, const std::string &name);

// The answer of a plot script by its exit code; busyMessage for the code 2.
int scriptAnswer(int exitCode, int busyMessage);

// The window a plot covers: grown by 0.001 / plot factor on every side.
C_box widenedPlotWindow(const C_box &window, double plotFactor);
// The plot record of a window by the settings: the window widened, its lower left corner as
// origin, the plot factor as scale and the plot switches; the device's status goes to status.
C_plot_params plotParamsFor(const C_box &window, int *status);

// Functions 7, 15, 52, 54, 61 and 62.
void registerPlotFunctions(C_system_function_registry &registry);
