#pragma once

#include "devices/plot_device.h"

#include <string>

// The two pen plotters that read step files.
//
// C_benplotter (plot type "B") writes command lines "MV" (move), "DR" (draw), "NP" (pen), and
// for its own characters "CM", "TZ", "TX", "TV", at 40 steps per millimetre; a mirrored plot
// grows to the left. C_benplotter_pl (plot type "b") writes "PL" lines (a step with the pen up,
// 0, or down, 1), "NP", and for its characters "SZ", "TX", "NT", at 20 steps per millimetre; it
// never mirrors. Both start at the plot offset (settings 60 and 61) and go back to it and to
// position 0 at the end; filled areas are not plotted.
class C_benplotter : public C_plot_device
{
public:
    explicit C_benplotter(const C_plot_params &params);
    C_benplotter(const C_plot_params &params, T_plot_pieces pieces);
    ~C_benplotter() override;

    // "NP <pen - 1>" when the pen differs from the last one (always for the first).
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    // "DR <dx> <dy>", also for a step of 0.
    void lineTo(const C_point &p) override;
    // "MV <dx> <dy>", only for a step other than 0.
    void moveTo(const C_point &p) override;
    // Approximated with the arc accuracy.
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode) override;
    // Texts in the fonts "std", "mass" or none are the plotter's own characters, line by line,
    // with the symbols of "mass" stroked; every other font is drawn as strokes. Texts of a
    // height up to 0.1, without lines or beyond the limits are not plotted.
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;

protected:
    // In a mirrored plot the symbol circles keep their side of the character cell.
    void symbolCircle(const C_point &cell, const C_point &offset, double radius,
                      const C_pen_record &pen, T_drawmode mode) override;

private:
    void writeStart();
    void writeMove(double dx, double dy);
    // "TV" to the point T and "MV" straight back: the plotter's position stays.
    void writeTextVector(const C_point &target);
};

class C_benplotter_pl : public C_plot_device
{
public:
    explicit C_benplotter_pl(const C_plot_params &params);
    C_benplotter_pl(const C_plot_params &params, T_plot_pieces pieces);
    ~C_benplotter_pl() override;

    // "NP <pen - 1>" for pens 1 and 2, "NP 2" for every higher pen, when the pen differs from
    // the last one.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    // "PL <dx> <dy> 1", also for a step of 0.
    void lineTo(const C_point &p) override;
    // "PL <dx> <dy> 0", only for a step other than 0.
    void moveTo(const C_point &p) override;
    // As on C_benplotter, but a slanted text is always drawn as strokes, and lines are cut into
    // pieces of 99 characters.
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;

protected:
    // The circle of the diameter sign has the radius times the scale.
    void symbolCircle(const C_point &cell, const C_point &offset, double radius,
                      const C_pen_record &pen, T_drawmode mode) override;

private:
    void writeStart();
    void writeStep(double dx, double dy, int pen);
    // "NT" with the steps to the end point of the characters just written.
    void writeTextEnd(const C_point &end);

    // The character width of the text whose symbols are being stroked.
    double symbolWidth = 0.0;
};
