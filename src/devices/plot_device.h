#pragma once

#include "devices/display.h"
#include "foundation/geometry.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What every plot device is made with: the part of the drawing to plot and how it lands on the
// plotter.
struct C_plot_params
{
    C_box window;                 // the part of the drawing to plot, world coordinates
    C_point origin;               // world point that becomes plotter position (0, 0)
    double scale = 1.0;           // plotter millimetres per world unit
    const char *fileName = "";    // the plot file (the printer: the document name)
    int *status = nullptr;        // in: the HP-GL/2 text variant; out: 0, or 60 (not opened)
    short flags = 0;              // 1 mirrored, 2 rotated
};

// Takes the bytes of a plot piece by piece as a device writes them, in place of the plot file.
using T_plot_pieces = std::function<void(std::string_view)>;

// A symbol character of a text line: where it stands in the line and which it is.
struct C_plot_symbol
{
    int column = 0;
    char code = 0;
};

// One line of a text as the plot devices write it: its characters, the blanks its alignment puts
// in front of it, and the symbol characters it held.
struct C_plot_text_line
{
    std::string text;
    int offset = 0;
    std::vector<C_plot_symbol> symbols;
};

// The shared base of the devices that write a plot file. Elements draw into it through the
// device operations; it turns world points into relative integer plotter steps and writes the
// commands of the derived device into the plot file, or hands them to a caller in pieces (the
// bytes are those the file would hold). The file is opened by the constructor; the derived device writes
// its closing commands in its destructor, after which this base writes out what is buffered and
// closes the file.
//
// The pipeline of a world point p: nothing is plotted when p lies beyond the point limits
// (32000 world units, or 32000 / scale for a scale below 1); a mirrored plot takes
// (window maximum x - p.x, p.y), a rotated one (window maximum x - p.y, p.x); then the point
// relative to the origin, times steps per millimetre and scale, truncated toward zero, is the
// plotter position; what is written is the step from the last position.
class C_plot_device : public C_display
{
public:
    ~C_plot_device() override;
    C_plot_device(const C_plot_device &) = delete;
    C_plot_device &operator=(const C_plot_device &) = delete;

    // The largest chord deviation of curves: the text accuracy (setting 72) while a text is
    // drawn as strokes, the arc accuracy (setting 84) while an arc is approximated, else 0.03,
    // each in plotter millimetres.
    double resolution() override;

protected:
    // Opens the plot file (an existing one is emptied); status 60 when it cannot be opened, and
    // the device then writes nothing. Flags bit 0 mirrors the plot (a device that never mirrors
    // passes the flags without it); rotation is off until the device turns it on.
    C_plot_device(const C_plot_params &params, double stepsPerMm);
    // Hands the bytes to pieces instead of writing a file.
    C_plot_device(const C_plot_params &params, double stepsPerMm, T_plot_pieces pieces);

    // Output. Whole numbers go out as integers; general notation is that of "%g": six
    // significant digits, trailing zeros dropped.
    void write(std::string_view text);
    void write(char c) { buffer.push_back(c); }
    void writeInt(long long value);
    void writeGeneral(double value);
    // A value "%<width>.<precision>f" would give.
    void writeFixed(double value, int width, int precision);
    // Plotter steps: always whole numbers, written as integers so that a large step is not
    // rounded to six digits (which would leave the plotter off the position kept here).
    void writeSteps(double steps);
    // A move in one write: before, dx, between, dy, after (short command texts).
    void writeStepPair(const char *before, double dx, const char *between, double dy,
                       const char *after);

    // False for a world point beyond the point limits (or not a number).
    bool isWithinLimits(const C_point &p) const;
    // The point as steps from the last plotter position, which moves to it; false, and nothing
    // moves, for a point beyond the limits.
    bool relativeSteps(const C_point &p, double &dx, double &dy);
    // The plotter position of a world point after the mirror or rotation, truncated toward 0.
    C_point plotterPosition(const C_point &p) const;
    // The same, not truncated.
    C_point exactPlotterPosition(const C_point &p) const;
    // A world length in plotter steps, truncated toward 0.
    double stepsOf(double length) const;

    // The checks every plotter text passes: position, width factor and height within the
    // limits, and a height beyond 0.1 either way.
    bool isPlottableText(const C_text_params &text) const;
    // The text drawn as strokes of the stroke font, with the text accuracy.
    void vectorText(const C_text_params &text, const C_pen_record &pen, T_drawmode mode);
    // The arc approximated by the base device, with the arc accuracy.
    void approximatedArc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode);

    // The text cut at its line feeds (a last line without one counts too), each line with its
    // alignment offset within the longest line. In the font "mass" with symbols taken, each of
    // the symbol characters 123 to 126 becomes a blank and is recorded as a symbol.
    static std::vector<C_plot_text_line> collectTextLines(const C_text_params &text,
                                                           bool takeSymbols);
    static bool isMassFont(const C_text_params &text);
    static bool isSymbolCharacter(char c) { return c >= 123 && c <= 126; }
    // The width of a character cell: 0.7 x height x width factor.
    static double characterWidth(const C_text_params &text);

    // Strokes the symbol of a "mass" character in the cell whose lower-left point is cell: the
    // square (123), the degree sign (124), the diameter sign (125) and the plus-minus sign (126).
    void strokeSymbol(char code, const C_point &cell, const C_text_params &text,
                      const C_pen_record &pen, T_drawmode mode);
    // The circle of a degree or diameter sign, centred at cell + offset. This base draws it as
    // an arc at the default resolution.
    virtual void symbolCircle(const C_point &cell, const C_point &offset, double radius,
                              const C_pen_record &pen, T_drawmode mode);

    double stepsPerMm;
    double scale;
    double textAccuracy;
    double arcAccuracy;
    double upperLimit;
    double lowerLimit;
    double lastX = 0.0;
    double lastY = 0.0;
    C_point origin;
    C_box window;
    short mirrored;
    short rotated = 0;
    short textMode = 0;
    short arcMode = 0;
    int currentPen = 666;
    // The value the status pointer held on entry: the HP-GL/2 text variant.
    int variant;

private:
    void start(const C_plot_params &params);
    void handOn();
    // The text of a number written at at (room for 32 characters); answers its end.
    static char *generalText(char *at, double value);
    static char *stepsText(char *at, double steps);

    std::FILE *file = nullptr;
    T_plot_pieces pieces;
    std::string buffer;
};
