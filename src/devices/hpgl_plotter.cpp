/*
 * Writes a drawing as HP-GL, with the pen moves and label commands of the shared base.
 * Construction sends the handshake, the set-up and the start moves, so drawing can follow at once,
 * and destruction sends the way home. Label text goes out one character at a time, each placed by
 * its own move, so its spacing does not depend on the plotter's pitch.
 */
#include "devices/hpgl_plotter.h"

#include "foundation/geometry_records.h"

namespace {

// The reciprocal of the plotter unit, 0.024927418 mm.
constexpr double stepsPerMillimetre = 40.11646934311448;

} // namespace

C_hpglplotter::C_hpglplotter(const C_plot_params &params)
    : C_hpgl_device(params, stepsPerMillimetre)
{
    writeStart();
}

C_hpglplotter::C_hpglplotter(const C_plot_params &params, T_plot_pieces pieces)
    : C_hpgl_device(params, stepsPerMillimetre, std::move(pieces))
{
    writeStart();
}

// The handshake: block size 80 with XON 17, a delay of 10 between characters with XOFF 19,
// the plotter's configuration.
void C_hpglplotter::writeStart()
{
    write("\x1b.I80;;17:\n\x1b.N10;19:\n\x1b.@;2:\n");
    writeSetUp();
    writeStartMoves(false);
}

C_hpglplotter::~C_hpglplotter()
{
    // The margin flag must match the one in writeStart, or the pen ends 40 steps off.
    writeEndMoves(false);
}

void C_hpglplotter::setColor(const C_pen_record &pen, T_drawmode)
{
    if (pen.pen == currentPen)
        return;
    currentPen = pen.pen;
    write("SP");
    writeInt(currentPen);
    write(";\n");
}

void C_hpglplotter::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (!isPlottableText(text))
        return;
    if (text.font.c_str()[0] != 0 && !(text.font == "mass" || text.font == "std")) {
        vectorText(text, pen, mode);
        return;
    }
    // Comes before the test for an empty text, which therefore still selects its pen.
    setColor(pen, mode);
    if (text.lineCount == 0 || text.longestLine == 0)
        return;
    writeCharacterSize(text);
    writeDirectionAndSlant(text);
    const C_point step = characterStep(text);
    const std::vector<C_plot_text_line> lines = collectTextLines(text, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const C_point base = lineBase(text, static_cast<int>(i) + 1);
        const std::string aligned = alignedLine(lines[i], text);
        // alignedLine returns at least longestLine characters, so the index stays in range; blanks
        // are written as labels too.
        for (int k = 0; k < text.longestLine; ++k) {
            moveTo(base + step * k);
            writeLabel(std::string_view(&aligned[static_cast<std::size_t>(k)], 1));
        }
        strokeLineSymbols(lines[i], base, text, pen, mode);
    }
}
