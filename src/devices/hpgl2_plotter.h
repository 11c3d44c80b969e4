#pragma once

#include "devices/hpgl_device.h"
#include "devices/plot_colours.h"

#include <string>

// The HP-GL plot device of the plot types "H", "H2", "Hf", "Hr" and "HR": plotter units of
// 0.025 mm, labels, circles and polygon fills. While hpgl2Mode is on (plot type H2, the raster
// export) it adds the HP-GL/2 page set-up with the user's start and stop sequences, pen colours
// and widths and the replot count; its destructor turns hpgl2Mode off.
//
// The text variant comes in through the status pointer: 0 for H and H2, 1 for Hf (a page feed
// right after the set-up), 2 for Hr, 3 for HR (labels in which the symbol characters of the font
// "mass" stand for the plotter's own characters instead of being stroked).
class C_hpgl2plotter : public C_hpgl_device
{
public:
    explicit C_hpgl2plotter(const C_plot_params &params);
    // Hands the bytes the file would hold to pieces.
    C_hpgl2plotter(const C_plot_params &params, T_plot_pieces pieces);
    ~C_hpgl2plotter() override;

    // "SP" on a change of pen (always while the export pen table is on); in HP-GL/2 mode with
    // areas on, "PC" with the colour of the pen record, and with pen widths on, "PW", on every
    // call.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    // Labels in the fonts "mass" and "std" while texts are plotted as labels (setting 105);
    // other texts as strokes. A text longer than the label limit is not plotted (message 659).
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;
    // A polygon of three points or more filled with the fill colour in pen 21; fewer draw
    // nothing.
    void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode) override;

private:
    void writeStart();
    void labelText(const C_text_params &text, const C_pen_record &pen, T_drawmode mode);
    void substitutedLabelText(const C_text_params &text, const C_pen_record &pen,
                              T_drawmode mode);
    void prepareLabels(const C_text_params &text, const C_pen_record &pen, T_drawmode mode);
    void copyUserFile(const char *name);
    // "," red "," green "," blue.
    void writeColour(const C_rgb &colour);
};

// The raster export's pen table: while it is on, every pen is written as its table entry; a pen
// without an entry (0) above 8 takes the entry of the pen 8 below it, and so on.
void setExportPenMapping(bool on);
bool exportPenMapping();
// The pen the table gives the pen.
int mappedExportPen(int pen);
// Pens 1..32; other pens are ignored and have no entry.
void setExportPen(int pen, int value);
int exportPen(int pen);
void clearExportPens();
