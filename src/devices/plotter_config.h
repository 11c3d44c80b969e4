#pragma once

#include "devices/plot_device.h"
#include "foundation/strings.h"

#include <memory>

// The numbered plotters and hardcopy devices of the library file "config": a text file whose
// lines are a key ("Pplotter<n>" or "Phardcopy<n>"), a value and anything further, separated by
// blanks or tabs. The file is read anew on every request, so an edit takes effect on the next
// plot. The user's copy ("~lib/config") hides the administrator's and the installation's
// completely: a key missing there is not looked for further on.
class C_plotter_config
{
public:
    // The value of "Pplotter<number>": the plot type of the plotter; empty when the file or the
    // key is missing or the line has no value. The first line of the key counts.
    static C_string getPlotterConfig(short number);
    // The value of "Phardcopy<number>", likewise.
    static C_string getHardcopyConfig(short number);
};

// The digitizer tablet's serial line, in the same file: "Pdigitizer_device <path>" and
// "Pdigitizer_speed <line speed>".
class C_digitizer_config
{
public:
    // The device path; "/dev/Tolvixdigi" when the file names none.
    static C_string getDevicePath();
    // The line speed; 0 when the file gives none.
    static int getLineSpeed();
};

// What a plot type ("H2", "Hf", "B", "BG", "b", "h", "CGM" ...) stands for. Only its first
// letters count, compared case-sensitively; a type of one character keeps that character as the
// extension, an empty one keeps nothing.
struct C_plot_type
{
    enum T_device
    {
        none,
        benPlotter,     // "B"
        benPlotterPl,   // "b"
        hpgl2Plotter,   // "H"
        hpglPlotter,    // "h"
    };
    T_device device = none;
    // The extension of the plot file: "BG", "H2", "Hf", "Hr", "HR", "CGM" or the first letter.
    C_string extension;
    // The HP-GL/2 text variant: 1 after "Hf", 2 after "Hr", 3 after "HR", else 0.
    int variant = 0;
    // "H2" writes in the HP-GL/2 mode.
    bool hpgl2 = false;
};

C_plot_type plotTypeOf(const C_string &plotType);

// The device of a plot type, writing the file of the record: the pen plotters for "B" and "b",
// the HP-GL/2 plotter for "H" (with its text variant in *params.status, and for "H2" in the
// HP-GL/2 mode, which the device clears when it goes) and the HP-GL plotter for "h"; null for a
// type without a device. extension receives the type's kept extension.
std::unique_ptr<C_display> makePlotDevice(const C_string &plotType, C_plot_params params,
                                          C_string &extension);
