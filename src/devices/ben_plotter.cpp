#include "devices/ben_plotter.h"

#include "foundation/geometry_records.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double benStepsPerMm = 40.0;
constexpr double plStepsPerMm = 20.0;
// Longer lines of the plotters' own characters go out in pieces of these lengths.
constexpr std::size_t benPiece = 255;
constexpr std::size_t plPiece = 99;
// The "PL 0 0 0" lines that end a step file.
constexpr int plClosingLines = 100;

// Fonts other than the plotter's own ("std", "mass", or none named) are drawn as strokes.
bool isStrokeFont(const C_text_params &text)
{
    return text.font.length() > 0 && !(text.font == "mass") && !(text.font == "std");
}

C_point direction(double angle)
{
    return C_point(std::cos(angle), std::sin(angle));
}

// The line behind the blanks of its alignment, padded with blanks to the given length.
std::string alignedLine(const C_plot_text_line &line, std::size_t length)
{
    std::string aligned = std::string(static_cast<std::size_t>(line.offset), ' ') + line.text;
    if (aligned.size() < length)
        aligned.append(length - aligned.size(), ' ');
    return aligned;
}

C_plot_params withoutMirror(C_plot_params params)
{
    params.flags = static_cast<short>(params.flags & ~1);
    return params;
}

} // namespace

// ---- C_benplotter ----

C_benplotter::C_benplotter(const C_plot_params &params) : C_plot_device(params, benStepsPerMm)
{
    writeStart();
}

C_benplotter::C_benplotter(const C_plot_params &params, T_plot_pieces pieces)
    : C_plot_device(params, benStepsPerMm, std::move(pieces))
{
    writeStart();
}

// The plotter starts at the plot offset; a mirrored plot at the right end of the window.
void C_benplotter::writeStart()
{
    const C_point offset = settings().getPlotOffset();
    if (mirrored) {
        write("MV ");
        writeSteps(std::trunc(window.max.x * stepsPerMm * scale));
        write(" 0 \n");
        writeMove(-std::trunc(offset.x * stepsPerMm), std::trunc(offset.y * stepsPerMm));
    } else {
        write("MV 40 0 \n");
        writeMove(std::trunc(offset.x * stepsPerMm), std::trunc(offset.y * stepsPerMm));
    }
}

C_benplotter::~C_benplotter()
{
    writeMove(-lastX, -lastY);
    const C_point offset = settings().getPlotOffset();
    const double ex = std::trunc(offset.x * stepsPerMm * scale);
    const double ey = std::trunc(offset.y * stepsPerMm * scale);
    if (mirrored) {
        writeMove(ex, -ey);
    } else {
        writeMove(-ex, -ey);
        write("MV -40 0 \n");
    }
    write("NP 0 \n");
}

void C_benplotter::writeMove(double dx, double dy)
{
    writeStepPair("MV ", dx, " ", dy, "\n");
}

void C_benplotter::setColor(const C_pen_record &pen, T_drawmode)
{
    if (pen.pen == currentPen)
        return;
    currentPen = pen.pen;
    write("NP ");
    writeInt(currentPen - 1);
    write('\n');
}

void C_benplotter::lineTo(const C_point &p)
{
    double dx = 0.0;
    double dy = 0.0;
    if (!relativeSteps(p, dx, dy))
        return;
    writeStepPair("DR ", dx, " ", dy, "\n");
}

void C_benplotter::moveTo(const C_point &p)
{
    double dx = 0.0;
    double dy = 0.0;
    if (relativeSteps(p, dx, dy) && (dx != 0.0 || dy != 0.0))
        writeMove(dx, dy);
}

void C_benplotter::arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode)
{
    approximatedArc(arc, pen, mode);
}

void C_benplotter::writeTextVector(const C_point &target)
{
    const double vx = std::trunc(stepsOf(target.x - origin.x) - lastX);
    const double vy = std::trunc(stepsOf(target.y - origin.y) - lastY);
    writeStepPair("TV ", vx, " ", vy, "\n");
    writeMove(-vx, -vy);
}

void C_benplotter::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (!isPlottableText(text) || text.lineCount == 0 || text.longestLine == 0)
        return;
    if (isStrokeFont(text)) {
        vectorText(text, pen, mode);
        return;
    }
    setColor(pen, mode);
    const double h = text.height;
    const double wf = text.widthFactor;
    const double dir = mirrored ? -1.0 : 1.0;
    const double w = characterWidth(text);
    const double pitch = w * (1.0 + text.charAdvance);
    const double off = w / 2.6;
    const double lineStep = (1.0 + text.lineAdvance) * h;
    const double lineGap = h * text.lineAdvance;
    const C_point u = direction(text.angle);

    write("CM 12 \nTZ ");
    writeSteps(std::trunc(dir * h * 1.8 * scale * wf * stepsPerMm));
    write(' ');
    writeSteps(std::trunc(h * scale * stepsPerMm));
    write(' ');
    writeSteps(std::trunc(dir * text.slant * 1000.0 / std::numbers::pi));
    write(" \n");

    const std::size_t longest = static_cast<std::size_t>(text.longestLine);
    const std::vector<C_plot_text_line> lines = collectTextLines(text, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double dl = (text.lineCount - static_cast<double>(i + 1)) * lineStep + lineGap;
        const C_point n(text.position.x - u.x * off - u.y * dl,
                        text.position.y - u.y * off + u.x * dl);
        if (mirrored) {
            moveTo(n + u * (static_cast<double>(longest) * pitch * scale));
            std::string reversed = alignedLine(lines[i], longest);
            reversed.assign(reversed.rbegin(), reversed.rend());
            write("TX ");
            writeInt(text.longestLine);
            write(' ');
            write(reversed);
            write(" \n");
            writeTextVector(C_point(window.max.x - n.x, n.y));
        } else if (longest <= benPiece) {
            moveTo(n);
            const std::string aligned = alignedLine(lines[i], 0);
            write("TX ");
            writeInt(static_cast<long long>(aligned.size()));
            write(' ');
            write(aligned);
            write('\n');
            writeTextVector(n + u * (static_cast<double>(aligned.size()) * pitch));
        } else {
            moveTo(n);
            const std::string aligned = alignedLine(lines[i], longest);
            std::size_t at = 0;
            for (; aligned.size() - at >= benPiece; at += benPiece) {
                write("TX  255 ");
                write(std::string_view(aligned).substr(at, benPiece));
                write(" \n");
                writeTextVector(n + u * (static_cast<double>(at + benPiece) * pitch));
            }
            write("TX ");
            writeInt(static_cast<long long>(aligned.size() - at));
            write(' ');
            write(std::string_view(aligned).substr(at));
            write(" \n");
            writeTextVector(n + u * (static_cast<double>(longest) * pitch));
        }
        for (const C_plot_symbol &symbol : lines[i].symbols)
            strokeSymbol(symbol.code,
                         n + u * ((symbol.column + lines[i].offset) * pitch), text, pen, mode);
    }
}

void C_benplotter::symbolCircle(const C_point &cell, const C_point &offset, double radius,
                                const C_pen_record &pen, T_drawmode mode)
{
    const C_point kept = mirrored ? C_point(-offset.x, offset.y) : offset;
    C_plot_device::symbolCircle(cell, kept, radius, pen, mode);
}

// ---- C_benplotter_pl ----

C_benplotter_pl::C_benplotter_pl(const C_plot_params &params)
    : C_plot_device(withoutMirror(params), plStepsPerMm)
{
    writeStart();
}

C_benplotter_pl::C_benplotter_pl(const C_plot_params &params, T_plot_pieces pieces)
    : C_plot_device(withoutMirror(params), plStepsPerMm, std::move(pieces))
{
    writeStart();
}

void C_benplotter_pl::writeStart()
{
    const C_point offset = settings().getPlotOffset();
    writeStep(std::trunc(offset.x * stepsPerMm), std::trunc(offset.y * stepsPerMm), 0);
}

C_benplotter_pl::~C_benplotter_pl()
{
    writeStep(-lastX, -lastY, 0);
    const C_point offset = settings().getPlotOffset();
    writeStep(-std::trunc(offset.x * stepsPerMm * scale),
              -std::trunc(offset.y * stepsPerMm * scale), 0);
    for (int i = 0; i < plClosingLines; ++i)
        write("PL 0 0 0 \n");
    write("NP 0 \n");
}

void C_benplotter_pl::writeStep(double dx, double dy, int pen)
{
    writeStepPair("PL ", dx, " ", dy, " ");
    writeInt(pen);
    write(" \n");
}

// The plotter has three pens; the pen number is compared before it is folded, so a higher pen
// writes its command each time it is set.
void C_benplotter_pl::setColor(const C_pen_record &pen, T_drawmode)
{
    if (pen.pen == currentPen)
        return;
    currentPen = pen.pen > 2 ? 3 : pen.pen;
    write("NP ");
    writeInt(currentPen - 1);
    write(" \n");
}

void C_benplotter_pl::lineTo(const C_point &p)
{
    double dx = 0.0;
    double dy = 0.0;
    if (relativeSteps(p, dx, dy))
        writeStep(dx, dy, 1);
}

void C_benplotter_pl::moveTo(const C_point &p)
{
    double dx = 0.0;
    double dy = 0.0;
    if (relativeSteps(p, dx, dy) && (dx != 0.0 || dy != 0.0))
        writeStep(dx, dy, 0);
}

void C_benplotter_pl::writeTextEnd(const C_point &end)
{
    double dx = 0.0;
    double dy = 0.0;
    if (!relativeSteps(end, dx, dy))
        return;
    writeStepPair("NT ", dx, " ", dy, " \n");
}

void C_benplotter_pl::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (!isPlottableText(text))
        return;
    if (isStrokeFont(text) || text.slant != 0.0f) {
        vectorText(text, pen, mode);
        return;
    }
    setColor(pen, mode);
    if (text.lineCount == 0 || text.longestLine == 0)
        return;
    const double h = text.height;
    const double a = text.angle;
    const double w = characterWidth(text) * scale;
    const double pitch = w * (1.0 + text.charAdvance);
    const double lineStep = (1.0 + text.lineAdvance) * h;
    const double lineGap = h * text.lineAdvance;
    const C_point u = direction(a);
    const C_point advance = u * (pitch / scale);
    const auto writeSize = [&] {
        write("SZ ");
        writeSteps(std::trunc(std::cos(a) * w * 8.0 / 3.0 * 10.0));
        write(' ');
        writeSteps(std::trunc(std::sin(a) * (-4.0 / 3.0) * h * scale * 10.0 * 1.966));
        write(' ');
        writeSteps(std::trunc(std::sin(a) * w * 8.0 / 3.0 * 10.0));
        write(' ');
        writeSteps(std::trunc(std::cos(a) * 4.0 / 3.0 * h * scale * 10.0 * 1.966));
        write(" \n");
    };
    const auto lineDistance = [&](std::size_t index) {
        return (text.lineCount - static_cast<double>(index + 1)) * lineStep + lineGap;
    };

    const std::size_t longest = static_cast<std::size_t>(text.longestLine);
    const std::vector<C_plot_text_line> lines = collectTextLines(text, true);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double dl = lineDistance(i);
        const C_point base(text.position.x + u.x * (-0.2 * w * scale) - u.y * dl,
                           text.position.y + u.x * dl);
        moveTo(base);
        const std::string aligned = alignedLine(lines[i], longest);
        std::size_t at = 0;
        if (longest > plPiece) {
            for (; aligned.size() - at >= plPiece; at += plPiece) {
                writeSize();
                write("TX  99 ");
                write(std::string_view(aligned).substr(at, plPiece));
                write(" \n");
                writeTextEnd(base + advance * static_cast<double>(at + plPiece));
            }
        }
        writeSize();
        write("TX ");
        writeInt(static_cast<long long>(at == 0 ? longest : aligned.size() - at));
        write(' ');
        write(std::string_view(aligned).substr(at));
        write(" \n");
        writeTextEnd(base + advance * static_cast<double>(longest));
    }
    symbolWidth = characterWidth(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double dl = lineDistance(i);
        const C_point start(text.position.x - u.y * dl, text.position.y + u.x * dl);
        for (const C_plot_symbol &symbol : lines[i].symbols)
            strokeSymbol(symbol.code, start + u * ((symbol.column + lines[i].offset) * pitch),
                         text, pen, mode);
    }
}

void C_benplotter_pl::symbolCircle(const C_point &cell, const C_point &offset, double radius,
                                   const C_pen_record &pen, T_drawmode mode)
{
    // Only the diameter sign's circle has half the character width as its radius.
    const bool diameter = radius == 0.5 * symbolWidth;
    C_plot_device::symbolCircle(cell, offset, diameter ? radius * scale : radius, pen, mode);
}
