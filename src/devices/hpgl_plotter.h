#pragma once

#include "devices/hpgl_device.h"

#include <string>

// The plot device of the plot type "h": a plain HP-GL plotter on a serial line, with the
// handshake set-up in front of the file, plotter units of 0.024927418 mm and one label per
// character. It neither rotates nor fills.
class C_hpglplotter : public C_hpgl_device
{
public:
    explicit C_hpglplotter(const C_plot_params &params);
    // Hands the bytes the file would hold to pieces.
    C_hpglplotter(const C_plot_params &params, T_plot_pieces pieces);
    ~C_hpglplotter() override;

    // "SP" when the pen changes.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    // Labels, one per character cell, for the fonts "mass", "std" and the default font; other
    // fonts as strokes.
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;

private:
    void writeStart();
};
