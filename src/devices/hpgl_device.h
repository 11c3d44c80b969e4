#pragma once

#include "devices/plot_device.h"

// What the two HP-GL plot devices share: pen moves "PU" and "PD" by relative steps, full solid
// circles as the plotter's own circle command "CI", the label size, direction and slant
// commands, where label lines stand, and the moves between the plot origin and the plotter's
// home at the start and the end of a file.
class C_hpgl_device : public C_plot_device
{
public:
    // "PD" dx "," dy ";" (also for no move at all).
    void lineTo(const C_point &p) override;
    // "PU" dx "," dy ";", nothing when the plotter stays where it is.
    void moveTo(const C_point &p) override;
    // A solid arc of a whole turn or more is one "CI" at its centre; others are approximated
    // with the arc accuracy.
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode) override;

protected:
    using C_plot_device::C_plot_device;

    // "CI" r ",1;" at the current position (a chord angle of one degree), r the radius in
    // steps, at least 1.
    void writeCircle(double radius);
    // The symbol circles are the plotter's circles.
    void symbolCircle(const C_point &cell, const C_point &offset, double radius,
                      const C_pen_record &pen, T_drawmode mode) override;

    // "SI" with the character width and height in centimetres.
    void writeCharacterSize(const C_text_params &text);
    // "DI" from the text direction (turned the other way in a mirrored plot) and "SL" from the
    // slant.
    void writeDirectionAndSlant(const C_text_params &text);
    // Where line number line (from 1) of the text begins: the last line lies one line gap above
    // the text position, the first one highest.
    static C_point lineBase(const C_text_params &text, int line);
    // From one character cell of the text to the next.
    static C_point characterStep(const C_text_params &text);
    // The line aligned within the longest line and filled up with blanks to its length.
    static std::string alignedLine(const C_plot_text_line &line, const C_text_params &text);
    // "LB" with the text, a carriage return, the terminator ETX and ";". Control characters of
    // the text go out as blanks: an ETX or a carriage return would end the label early and the
    // plotter would take the rest of the text for commands.
    void writeLabel(std::string_view text);
    // Strokes the symbols recorded for a line that begins at base.
    void strokeLineSymbols(const C_plot_text_line &line, const C_point &base,
                           const C_text_params &text, const C_pen_record &pen, T_drawmode mode);

    // The lines every HP-GL file starts with after the device's own: label terminator ETX,
    // solid lines, relative plotting, the standard character set and font, chord tolerance.
    void writeSetUp();
    // From the plotter's home to the plot origin (the plot offset of the settings); the margin
    // move of one millimetre first when margin is set.
    void writeStartMoves(bool margin);
    // Back to the plotter's home, "SP0;".
    void writeEndMoves(bool margin);
    // Where the start moves leave the plotter: the plot origin in steps from its home.
    C_point plotOriginSteps(bool margin) const;

private:
    C_point plotOffsetSteps() const;
};
