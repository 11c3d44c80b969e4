#pragma once

#include "devices/hpgl_device.h"
#include "exchange/hpgl_reader.h"

#include <vector>

// The plot device of the PDF output: it draws onto the PDF page straight away what the HP-GL/2
// device would write for it into a plot and the page would read back, at the same plotter
// positions (the same origin, mirror, rotation and limits), in the same pens and widths. Where
// the plot needs chords it draws better: an arc is a few cubic curves within the arc accuracy, a
// text is drawn in the strokes of its font whatever the label settings say, and no plot text is
// written or read in between.
class C_pdf_plotter : public C_hpgl_device
{
public:
    C_pdf_plotter(const C_plot_params &params, C_plot_sink &page);

    // The pen of the export pen table while it is on, with its width when the plot sets widths.
    void setColor(const C_pen_record &pen, T_drawmode mode) override;
    void moveTo(const C_point &p) override;
    void lineTo(const C_point &p) override;
    // A solid arc as cubic curves, a whole turn or more as a circle; a dashed arc, or one beyond
    // the point limits, as the plot device draws it.
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode) override;
    void text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode) override;
    // The outline as one filled path in the pen's colour; false, drawing nothing, when a corner
    // lies beyond the point limits.
    bool fillInPen(std::span<const C_point> outline) override;
    // The polygon of three or more points as one filled path in its entry of the plot's fill
    // colours, white in a monochrome plot; nothing when a corner lies beyond the point limits.
    void fillInColour(const C_mplist &points, uint8_t colour) override;

private:
    // The page position of the device's plotter position.
    C_plot_point onPage() const;
    // The page position of a world point, not rounded to whole steps.
    C_plot_point exactlyOnPage(const C_point &p) const;
    // How many cubic pieces draw the arc within the resolution.
    static int curvePieces(double radius, double span, double resolution);

    // The directions from the centre to the ends of an arc's pieces, and the length of each
    // piece's handles, for a radius of 1.
    struct C_arc_turns
    {
        double start = 0.0;
        double span = 0.0;
        int pieces = 0;
        double handle = 0.0;
        std::vector<C_point> ends;
    };
    // The turns of the arc of the start, span and pieces, worked out anew only when one of them
    // differs from the arc before: every circle of a drawing shares them.
    const C_arc_turns &turnsOf(double start, double span, int pieces);

    C_plot_sink &page;
    C_point originSteps;
    C_arc_turns turns;
};
