/*
 * Writes a drawing as HP-GL, or as HP-GL/2 when hpgl2Mode is already on at construction, because
 * the constructor writes the page set-up at once. Drawing calls then go through setColor, the
 * moves of the base class and the label or polygon commands, and the destructor ends the page and
 * switches the mode off. They share currentPen: setColor skips an unchanged pen, and fillPolygon
 * leaves its own pen there. The export pen table is global and outlives the plotter.
 */
#include "devices/hpgl2_plotter.h"

#include "devices/plot_colours.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace {

constexpr double stepsPerMillimetre = 40.0;
// The pen that fills polygons.
constexpr int fillPen = 21;
// Labels of variant 3 hold fewer characters than this.
constexpr int substitutedLabelLimit = 149;
constexpr int exportPenCount = 32;
// How many characters of a text too long to plot go in front of the message.
constexpr int shownTextLength = 10;

bool penMapping = false;
// Indexed by the pen number itself, so element 0 stays unused; the value 0 means that the pen has
// no entry.
std::array<int, exportPenCount + 1> exportPens{};

// The screen colour of the pen record, by the colour mode: its colour byte, its pen, or its
// layer's colour.
int colourIndexOf(const C_pen_record &pen)
{
    const C_defaults &s = settings();
    switch (s.getColorMode()) {
    case 1:
        return pen.pen - 1;
    case 2:
        return s.getLayerColor(pen.layer);
    default:
        return pen.colour;
    }
}

// The plotter's characters the symbol characters of "mass" stand for in variant 3 labels.
char substituteOf(char c)
{
    switch (c) {
    case '{':
        return '@';
    case '|':
        return '`';
    case '}':
        return '#';
    case '~':
        return '$';
    default:
        return c;
    }
}

bool isLabelFont(const C_text_params &text)
{
    return text.font == "mass" || text.font == "std";
}

void showTooLong(const C_text_params &text)
{
    C_string start;
    start.assignPart(shownTextLength, text.text.c_str());
    C_message(2, start.c_str(), 1, 659, 0).show();
}

} // namespace

C_hpgl2plotter::C_hpgl2plotter(const C_plot_params &params)
    : C_hpgl_device(params, stepsPerMillimetre)
{
    rotated = (params.flags & 2) != 0;
    writeStart();
}

C_hpgl2plotter::C_hpgl2plotter(const C_plot_params &params, T_plot_pieces pieces)
    : C_hpgl_device(params, stepsPerMillimetre, std::move(pieces))
{
    rotated = (params.flags & 2) != 0;
    writeStart();
}

// Copies the lines of a user file, each ended by a line feed; nothing when it cannot be read.
void C_hpgl2plotter::copyUserFile(const char *name)
{
    // When the file cannot be opened the first getline fails and nothing is written. Binary mode
    // leaves carriage returns in the line on every platform, so they are stripped below.
    std::ifstream in(expandPath(name).c_str(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        write(line);
        write('\n');
    }
}

void C_hpgl2plotter::writeStart()
{
    const C_defaults &s = settings();
    if (hpgl2Mode()) {
        if (s.getH2Sequence() != 0)
            copyUserFile("~h2_start");
        write("BP;\n");
        if (s.getPlotSizeFromDrawing() == 1) {
            // A format factor below 1 counts as 1. The window is cut to whole drawing units before
            // scaling: a width of 100.7 at factor 1 and scale 1 gives 100 * 40 = 4000 steps.
            const double factor = std::max(s.getPlotFormatFactor(), 1.0) * scale;
            write("IN;PS");
            writeGeneral(std::trunc(window.max.x - window.min.x) * factor * stepsPerMillimetre);
            write(',');
            writeGeneral(std::trunc(window.max.y - window.min.y) * factor * stepsPerMillimetre);
            write(";\n");
        }
    }
    write("\x1b.P1:\n");
    writeSetUp();
    if (variant == 1)
        write("PG;\n");
    if (hpgl2Mode())
        write(s.getHpglFillMode() != 0 ? "NP 32;\nTR 0;\n" : "NP 32;\n");
    writeStartMoves(true);
}

C_hpgl2plotter::~C_hpgl2plotter()
{
    writeEndMoves(true);
    if (hpgl2Mode()) {
        const C_defaults &s = settings();
        write("PG;\n");
        if (s.getPlotCopies() > 1) {
            write("RP");
            // RP counts the repeats after the first copy, so 3 copies write RP2.
            writeInt(s.getPlotCopies() - 1);
            write(";\n");
        }
        if (s.getH2Sequence() == 2)
            copyUserFile("~h2_stop");
    }
    setHpgl2Mode(0);
}

void C_hpgl2plotter::setColor(const C_pen_record &pen, T_drawmode)
{
    const C_defaults &s = settings();
    // With the pen table on, currentPen holds the mapped number and cannot be compared with the
    // element's pen, so SP is written on every call.
    if (pen.pen != currentPen || penMapping) {
        currentPen = penMapping ? mappedExportPen(pen.pen) : pen.pen;
        write("SP");
        writeInt(currentPen);
        write(";\n");
    }
    if (!hpgl2Mode())
        return;
    // PC repeats even for an unchanged pen, because two elements with the same pen can differ in
    // colour.
    if (s.getHpglFillMode() != 0) {
        write("PC");
        writeInt(currentPen);
        if (s.getMonochromePlot()) {
            write(",0,0,0");
        } else {
            const C_rgb c =
                C_plot_colours::entry(plotColours().screenColours, colourIndexOf(pen));
            writeColour(c);
        }
        write(";\n");
    }
    if (s.getHpglPenWidths() == 1) {
        write("PW");
        writeGeneral(s.getPenWidth(currentPen));
        write(',');
        writeInt(currentPen);
        write(";\n");
    }
}

void C_hpgl2plotter::writeColour(const C_rgb &colour)
{
    for (int component : {colour.red, colour.green, colour.blue}) {
        write(',');
        writeInt(component);
    }
}

void C_hpgl2plotter::fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode)
{
    if (points.count() < 3)
        return;
    const C_defaults &s = settings();
    const C_rgb fill = C_plot_colours::entry(plotColours().fillColours, colour);
    // Recording the fill pen makes the next setColor with another pen write its SP again.
    currentPen = fillPen;
    write("PC21");
    if (s.getMonochromePlot())
        write(",255,255,255");
    else
        writeColour(fill);
    write(";\nSP21;\n");
    if (s.getHpglFillMode() == 1) {
        write("FT1;\n");
    } else {
        write("FT10,");
        // The shading percentage falls as the fill colour gets brighter: 255,255,255 gives 0,
        // black gives 100, and pure green gives 100 - 150.45 / 2.55 = 41.
        writeGeneral(100 - (0.3 * fill.red + 0.59 * fill.green + 0.11 * fill.blue) / 2.55);
        write(";\n");
    }
    // PM0 takes the current position as the first corner, so this move has to come before it. The
    // outline is drawn back to points[0], PM2 ends the polygon and FP fills it.
    moveTo(points[0]);
    write("PM0;\n");
    for (int i = 1; i < points.count(); ++i)
        lineTo(points[i]);
    lineTo(points[0]);
    write("PM2;\nFP;\n");
}

void C_hpgl2plotter::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (!isPlottableText(text))
        return;
    if (variant == 3)
        substitutedLabelText(text, pen, mode);
    else
        labelText(text, pen, mode);
}

void C_hpgl2plotter::labelText(const C_text_params &text, const C_pen_record &pen,
                               T_drawmode mode)
{
    if (settings().getHpglTextMode() == 0 || !isLabelFont(text)) {
        vectorText(text, pen, mode);
        return;
    }
    if (text.lineCount == 0 || text.longestLine == 0)
        return;
    if (text.longestLine > settings().getPlotMaxTextLength()) {
        showTooLong(text);
        return;
    }
    prepareLabels(text, pen, mode);
    const std::vector<C_plot_text_line> lines = collectTextLines(text, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const C_point base = lineBase(text, static_cast<int>(i) + 1);
        moveTo(base);
        writeLabel(alignedLine(lines[i], text));
        strokeLineSymbols(lines[i], base, text, pen, mode);
    }
}

void C_hpgl2plotter::substitutedLabelText(const C_text_params &text, const C_pen_record &pen,
                                          T_drawmode mode)
{
    // An empty font name is plotted as a label even when texts are set to go out as strokes.
    if (text.font.c_str()[0] != 0 &&
        (settings().getHpglTextMode() == 0 || !isLabelFont(text))) {
        vectorText(text, pen, mode);
        return;
    }
    if (text.lineCount == 0 || text.longestLine == 0)
        return;
    if (text.longestLine >= substitutedLabelLimit) {
        showTooLong(text);
        return;
    }
    prepareLabels(text, pen, mode);
    std::vector<C_plot_text_line> lines = collectTextLines(text, false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isMassFont(text))
            std::transform(lines[i].text.begin(), lines[i].text.end(), lines[i].text.begin(),
                           substituteOf);
        moveTo(lineBase(text, static_cast<int>(i) + 1));
        writeLabel(alignedLine(lines[i], text));
    }
}

void C_hpgl2plotter::prepareLabels(const C_text_params &text, const C_pen_record &pen,
                                   T_drawmode mode)
{
    setColor(pen, mode);
    writeCharacterSize(text);
    // The plotter's own pitch is 1.5 character widths, and ES takes the extra space as a fraction
    // of it: charAdvance 0.5 gives 0, 0.8 gives 0.2. Within 0.01 of 0 a bare ES restores the
    // default, which also clears the spacing of an earlier label.
    const double e = (1 + text.charAdvance) / 1.5 - 1;
    if (e >= 0.01 || e <= -0.01) {
        write("ES ");
        writeGeneral(e);
        write(";\n");
    } else {
        write("ES;\n");
    }
    writeDirectionAndSlant(text);
}

void setExportPenMapping(bool on)
{
    penMapping = on;
}

bool exportPenMapping()
{
    return penMapping;
}

void setExportPen(int pen, int value)
{
    if (pen >= 1 && pen <= exportPenCount)
        exportPens[static_cast<std::size_t>(pen)] = value;
}

int mappedExportPen(int pen)
{
    // With no entries at 27, 19 and 11, pen 27 ends at the entry of pen 3. Pens above 32 step down
    // the same way, and the result is 0 when a pen from 1 to 8 is reached and has no entry.
    int entry = exportPen(pen);
    while (entry == 0 && pen > 8) {
        pen -= 8;
        entry = exportPen(pen);
    }
    return entry;
}

int exportPen(int pen)
{
    return pen >= 1 && pen <= exportPenCount ? exportPens[static_cast<std::size_t>(pen)] : 0;
}

void clearExportPens()
{
    exportPens.fill(0);
}
