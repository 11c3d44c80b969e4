/*
 * Turns moves, full circles and label text into HP-GL commands with relative steps. The plotter
 * and the tracked position must not drift apart, so circles and labels are written in forms that
 * bring the pen back to where they began. A derived device calls writeSetUp and writeStartMoves
 * before drawing and writeEndMoves last, with the same margin flag in both.
 */
#include "devices/hpgl_device.h"

#include "foundation/geometry_records.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

} // namespace

void C_hpgl_device::lineTo(const C_point &p)
{
    double dx, dy;
    if (!relativeSteps(p, dx, dy))
        return;
    // A zero step is written too, so that a segment of no length still leaves a dot.
    writeStepPair("PD", dx, ",", dy, ";\n");
}

void C_hpgl_device::moveTo(const C_point &p)
{
    double dx, dy;
    if (!relativeSteps(p, dx, dy) || (dx == 0 && dy == 0))
        return;
    writeStepPair("PU", dx, ",", dy, ";\n");
}

void C_hpgl_device::arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode)
{
    // A negative span, even of a whole turn, and a NaN go to the approximation as well.
    if (pen.lineType != 0 || !(arc.span >= twoPi)) {
        approximatedArc(arc, pen, mode);
        return;
    }
    setColor(pen, mode);
    moveTo(arc.cp);
    writeCircle(arc.rad);
}

void C_hpgl_device::writeCircle(double radius)
{
    const double r = stepsOf(radius);
    write("CI");
    writeSteps(r == 0 ? 1 : r);
    write(",1;\n");
}

void C_hpgl_device::symbolCircle(const C_point &cell, const C_point &offset, double radius,
                                 const C_pen_record &, T_drawmode)
{
    moveTo(cell + offset);
    writeCircle(radius);
}

void C_hpgl_device::writeCharacterSize(const C_text_params &text)
{
    // A negative width makes the plotter mirror the characters. The factor 0.1 turns millimetres
    // into centimetres: a height of 5 at scale 1 is written as 0.5.
    const double dir = mirrored ? -1.0 : 1.0;
    write("SI");
    writeGeneral(characterWidth(text) * 0.1 * dir * scale);
    write(',');
    writeGeneral(text.height * 0.1 * scale);
    write(";\n");
}

void C_hpgl_device::writeDirectionAndSlant(const C_text_params &text)
{
    const double dir = mirrored ? -1.0 : 1.0;
    const double angle = mirrored && text.angle != 0 ? -text.angle : text.angle;
    write("DI");
    writeFixed(std::cos(angle), 8, 4);
    write(',');
    writeFixed(std::sin(angle), 8, 4);
    write(";\nSL");
    writeFixed(std::tan(dir * text.slant), 8, 4);
    write(";\n");
}

C_point C_hpgl_device::lineBase(const C_text_params &text, int line)
{
    const double h = text.height;
    const double dl = (text.lineCount - line) * (1 + text.lineAdvance) * h + h * text.lineAdvance;
    return C_point(text.position.x - std::sin(text.angle) * dl,
                   text.position.y + std::cos(text.angle) * dl);
}

C_point C_hpgl_device::characterStep(const C_text_params &text)
{
    const double pitch = characterWidth(text) * (1 + text.charAdvance);
    return C_point(std::cos(text.angle), std::sin(text.angle)) * pitch;
}

std::string C_hpgl_device::alignedLine(const C_plot_text_line &line, const C_text_params &text)
{
    std::string aligned(static_cast<std::size_t>(line.offset), ' ');
    aligned += line.text;
    if (static_cast<int>(aligned.size()) < text.longestLine)
        aligned.resize(static_cast<std::size_t>(text.longestLine), ' ');
    return aligned;
}

void C_hpgl_device::writeLabel(std::string_view text)
{
    write("LB");
    // The cast keeps characters above 127, which are negative where char is signed, from being
    // blanked as control characters.
    for (char c : text)
        write(static_cast<unsigned char>(c) < ' ' ? ' ' : c);
    // The carriage return takes the pen back to the start of the label; without it the next
    // relative move would begin at the label's end.
    write("\r\x03;\n");
}

void C_hpgl_device::strokeLineSymbols(const C_plot_text_line &line, const C_point &base,
                                      const C_text_params &text, const C_pen_record &pen,
                                      T_drawmode mode)
{
    const C_point step = characterStep(text);
    for (const C_plot_symbol &symbol : line.symbols)
        strokeSymbol(symbol.code, base + step * (symbol.column + line.offset), text, pen, mode);
}

void C_hpgl_device::writeSetUp()
{
    write("DT\x03;\nLT;\nPR;\nCS ;\nSS;\nCT 1;\n");
}

// The plot offset of the settings in whole steps.
C_point C_hpgl_device::plotOffsetSteps() const
{
    const C_point offset = settings().getPlotOffset();
    return C_point(std::trunc(offset.x * stepsPerMm), std::trunc(offset.y * stepsPerMm));
}

void C_hpgl_device::writeStartMoves(bool margin)
{
    const C_point steps = plotOffsetSteps();
    const double ox = steps.x, oy = steps.y;
    if (margin && !mirrored)
        write("PU40,0;\n");
    write("PU");
    // A mirrored plot first goes to the right edge of the window and then back by the x offset.
    // plotOriginSteps computes the same sum and has to change together with these moves.
    if (mirrored) {
        writeSteps(stepsOf(window.max.x));
        write(",0;\nPU");
        writeSteps(-ox);
    } else {
        writeSteps(ox);
    }
    write(',');
    writeSteps(oy);
    write(";\n");
}

C_point C_hpgl_device::plotOriginSteps(bool margin) const
{
    const C_point steps = plotOffsetSteps();
    if (mirrored)
        return C_point(stepsOf(window.max.x) - steps.x, steps.y);
    return C_point((margin ? 40 : 0) + steps.x, steps.y);
}

void C_hpgl_device::writeEndMoves(bool margin)
{
    const C_point offset = settings().getPlotOffset();
    write("PU");
    // The last drawing position is undone first, then the offset and the margin in moves of their
    // own.
    writeSteps(-lastX);
    write(',');
    writeSteps(-lastY);
    write(";\nPU");
    writeSteps(mirrored ? stepsOf(offset.x) : -stepsOf(offset.x));
    write(',');
    writeSteps(-stepsOf(offset.y));
    write(";\n");
    if (margin && !mirrored)
        write("PU-40,0;\n");
    write("SP0;\n");
}
