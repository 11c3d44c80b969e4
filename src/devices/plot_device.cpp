/*
 * Turns world points into whole plotter steps and gathers the output text in a buffer that goes to
 * a file or to the caller's function. relativeSteps is the stateful part: it remembers the last
 * position, so its answers must be written in the order they are obtained. Texts and arcs can be
 * passed to the general C_display drawing, with mode flags that make resolution answer a matching
 * accuracy. For labels, collectTextLines splits the text into lines and sets symbols apart, which
 * strokeSymbol draws as lines and circles.
 */
#include "devices/plot_device.h"

#include "foundation/geometry_records.h"
#include "settings/settings.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double twoPi = 2 * std::numbers::pi;
// The plotter's coordinate range in world units at scale 1 and above.
constexpr double pointLimit = 32000.0;
// The resolution outside texts and arcs, in plotter millimetres.
constexpr double defaultAccuracy = 0.03;
// Plotter positions beyond this are not plotted: they could not be written as integers.
constexpr double maxSteps = 1e15;
// The buffered output goes to the file, or to the caller, in pieces of this size.
constexpr std::size_t filePiece = 1 << 16;

} // namespace

// start must run before the status is written: it reads the variant from the same variable that
// then receives 0 or 60. If the file cannot be opened, the device still accepts output, and handOn
// discards it.
C_plot_device::C_plot_device(const C_plot_params &params, double stepsPerMm)
    : stepsPerMm(stepsPerMm)
{
    start(params);
    file = std::fopen(params.fileName ? params.fileName : "", "wb");
    if (params.status)
        *params.status = file ? 0 : 60;
    buffer.reserve(2 * filePiece);
}

// The parameter is empty once moved from, so the test in the body has to name the member through
// this.
C_plot_device::C_plot_device(const C_plot_params &params, double stepsPerMm,
                             T_plot_pieces pieces)
    : stepsPerMm(stepsPerMm), pieces(std::move(pieces))
{
    start(params);
    if (params.status)
        *params.status = 0;
    // A device that draws onto a page of its own hands no text on: its buffer stays small.
    if (this->pieces)
        buffer.reserve(2 * filePiece);
}

void C_plot_device::start(const C_plot_params &params)
{
    const C_defaults &s = settings();
    scale = params.scale;
    textAccuracy = s.getPlotTextAccuracy();
    arcAccuracy = s.getPlotArcAccuracy();
    // A scale below 1 widens the allowed world range: 0.5 gives 64000, while 2 keeps 32000.
    const double d = scale > -1.0 && scale < 1.0 ? scale : 1.0;
    upperLimit = pointLimit / d;
    lowerLimit = -pointLimit / d;
    window = params.window;
    mirrored = params.flags & 1;
    // The origin is mirrored like the points later are, so the point at the given origin still
    // lands on position 0.
    origin = mirrored ? C_point(window.max.x - params.origin.x, params.origin.y) : params.origin;
    variant = params.status ? *params.status : 0;
}

// Destructors of derived classes run before this one, so closing commands they write are still in
// the buffer and reach the file here.
C_plot_device::~C_plot_device()
{
    handOn();
    if (file)
        std::fclose(file);
}

// The caller's function takes precedence over the file. The buffer is emptied even when there is
// neither, which keeps it from growing.
void C_plot_device::handOn()
{
    if (pieces && !buffer.empty())
        pieces(buffer);
    else if (file && !buffer.empty())
        std::fwrite(buffer.data(), 1, buffer.size(), file);
    buffer.clear();
}

// The accuracies are lengths on paper, and dividing by the scale makes them world lengths: at
// scale 0.1 the default 0.03 becomes 0.3. Text mode is tested first, so it wins when both modes
// are on.
double C_plot_device::resolution()
{
    if (textMode)
        return textAccuracy / scale;
    if (arcMode)
        return arcAccuracy / scale;
    return defaultAccuracy / scale;
}

// A text is appended whole before the size is checked, so it is never split between two pieces,
// and a piece can exceed filePiece.
void C_plot_device::write(std::string_view text)
{
    buffer.append(text);
    if (buffer.size() >= filePiece)
        handOn();
}

void C_plot_device::writeInt(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void C_plot_device::writeGeneral(double value)
{
    char digits[32];
    write(std::string_view(digits, static_cast<std::size_t>(generalText(digits, value) - digits)));
}

// Six significant digits, without a closing zero: 1234567 becomes "1.23457e+06". The caller
// provides 32 characters and gets the end of the text back.
char *C_plot_device::generalText(char *at, double value)
{
    return std::to_chars(at, at + 32, value, std::chars_format::general, 6).ptr;
}

void C_plot_device::writeFixed(double value, int width, int precision)
{
    char digits[64];
    const int n = std::snprintf(digits, sizeof digits, "%*.*f", width, precision, value);
    if (n > 0 && n < static_cast<int>(sizeof digits))
        write(std::string_view(digits, static_cast<std::size_t>(n)));
}

// The difference of two positions within maxSteps can reach twice that, which still fits a long
// long. Larger values and not-a-number fail the comparison and take the general form, as
// converting them to an integer could be undefined.
char *C_plot_device::stepsText(char *at, double steps)
{
    if (std::fabs(steps) <= 2 * maxSteps)
        return std::to_chars(at, at + 24, static_cast<long long>(steps)).ptr;
    return generalText(at, steps);
}

void C_plot_device::writeSteps(double steps)
{
    char digits[32];
    write(std::string_view(digits, static_cast<std::size_t>(stepsText(digits, steps) - digits)));
}

// The three strings must be short: they share 96 characters with two numbers of up to 17
// characters each.
void C_plot_device::writeStepPair(const char *before, double dx, const char *between, double dy,
                                  const char *after)
{
    char text[96];
    char *at = text;
    for (const char *c = before; *c; ++c)
        *at++ = *c;
    at = stepsText(at, dx);
    for (const char *c = between; *c; ++c)
        *at++ = *c;
    at = stepsText(at, dy);
    for (const char *c = after; *c; ++c)
        *at++ = *c;
    write(std::string_view(text, static_cast<std::size_t>(at - text)));
}

bool C_plot_device::isWithinLimits(const C_point &p) const
{
    return p.x <= upperLimit && p.x >= lowerLimit && p.y <= upperLimit && p.y >= lowerLimit;
}

// Absolute positions are truncated, not the distances between them, so rounding errors do not add
// up along a polyline.
C_point C_plot_device::plotterPosition(const C_point &p) const
{
    const C_point exact = exactPlotterPosition(p);
    return C_point(std::trunc(exact.x), std::trunc(exact.y));
}

// Mirroring takes precedence over rotation. With window.max.x at 100, the point (30, 20) turns to
// (80, 30) when rotated, a quarter turn counter-clockwise; with origin (0, 0), scale 1 and 40
// steps per millimetre that is (3200, 1200).
C_point C_plot_device::exactPlotterPosition(const C_point &p) const
{
    C_point turned = p;
    if (mirrored)
        turned = C_point(window.max.x - p.x, p.y);
    else if (rotated)
        turned = C_point(window.max.x - p.y, p.x);
    const double factor = stepsPerMm * scale;
    return C_point((turned.x - origin.x) * factor, (turned.y - origin.y) * factor);
}

bool C_plot_device::relativeSteps(const C_point &p, double &dx, double &dy)
{
    if (!isWithinLimits(p))
        return false;
    const C_point position = plotterPosition(p);
    // Written as a negation so that not-a-number is refused too.
    if (!(std::fabs(position.x) <= maxSteps && std::fabs(position.y) <= maxSteps))
        return false;
    dx = position.x - lastX;
    dy = position.y - lastY;
    lastX = position.x;
    lastY = position.y;
    return true;
}

double C_plot_device::stepsOf(double length) const
{
    return std::trunc(length * scale * stepsPerMm);
}

bool C_plot_device::isPlottableText(const C_text_params &text) const
{
    const auto within = [this](double v) { return v <= upperLimit && v >= lowerLimit; };
    // Compared as the record holds it, so that a height of 0.1 counts as 0.1.
    return within(text.position.x) && within(text.position.y) && within(text.widthFactor) &&
           within(text.height) && std::fabs(text.height) > 0.1f;
}

// The qualified call goes to the base drawing even if a derived class overrides text; a virtual
// call could come straight back here. The flag has to surround the call because resolution reads
// it meanwhile.
void C_plot_device::vectorText(const C_text_params &text, const C_pen_record &pen,
                               T_drawmode mode)
{
    textMode = 1;
    C_display::text(text, pen, mode);
    textMode = 0;
}

void C_plot_device::approximatedArc(const C_arc_geometry &arc, const C_pen_record &pen,
                                    T_drawmode mode)
{
    arcMode = 1;
    C_display::arc(arc, pen, mode);
    arcMode = 0;
}

bool C_plot_device::isMassFont(const C_text_params &text)
{
    return text.font == "mass";
}

double C_plot_device::characterWidth(const C_text_params &text)
{
    return 0.7 * text.height * text.widthFactor;
}

std::vector<C_plot_text_line> C_plot_device::collectTextLines(const C_text_params &text,
                                                               bool takeSymbols)
{
    const bool symbols = takeSymbols && isMassFont(text);
    std::vector<C_plot_text_line> lines;
    C_plot_text_line line;
    const auto endLine = [&] {
        const int room = text.longestLine - static_cast<int>(line.text.size());
        // The offset counts character cells: with a longest line of 10 and 5 characters here,
        // option 1 gives 2 and option 2 gives 5.
        line.offset = room <= 0 ? 0 : text.option == 1 ? room / 2 : text.option == 2 ? room : 0;
        lines.push_back(std::move(line));
        // The moved-from line is replaced, so the next one starts empty. Blank lines inside the
        // text are kept as entries, which preserves the line count.
        line = C_plot_text_line();
    };
    for (const char *c = text.text.c_str(); *c; ++c) {
        if (*c == '\n') {
            endLine();
        } else if (symbols && isSymbolCharacter(*c)) {
            // The symbol's cell is recorded before the blank is added: "a{b" gives the text "a b"
            // and the symbol '{' at cell 1, so later characters keep their places.
            line.symbols.push_back({static_cast<int>(line.text.size()), *c});
            line.text.push_back(' ');
        } else {
            line.text.push_back(*c);
        }
    }
    // The text record ends every line with a line feed; a text that does not loses no line.
    if (!line.text.empty())
        endLine();
    return lines;
}

void C_plot_device::strokeSymbol(char code, const C_point &cell, const C_text_params &text,
                                 const C_pen_record &pen, T_drawmode mode)
{
    const double w = characterWidth(text);
    const double h = text.height;
    // u runs along the text line and v a quarter turn counter-clockwise from it, so the shapes
    // below are given in cell coordinates and turn with the text.
    const C_point u(std::cos(text.angle), std::sin(text.angle));
    const C_point v(-u.y, u.x);
    moveTo(cell);
    switch (code) {
    case '{': // square
        lineTo(cell + u * w);
        lineTo(cell + u * w + v * (0.8 * h));
        lineTo(cell + v * (0.8 * h));
        lineTo(cell);
        break;
    case '|': // degree sign
        symbolCircle(cell, u * (0.3 * w) + v * (0.7 * h), 0.2 * w, pen, mode);
        break;
    case '}': // diameter sign
        symbolCircle(cell, u * (0.5 * w) + v * (0.5 * h), 0.5 * w, pen, mode);
        // The circle has moved the pen, so the stroke across it needs its own start at the cell
        // corner.
        moveTo(cell);
        lineTo(cell + u * w + v * h);
        break;
    case '~': // plus-minus sign
        moveTo(cell + u * (w / 6) + v * (0.1 * h));
        lineTo(cell + u * (w / 6 + 2 * w / 3) + v * (0.1 * h));
        moveTo(cell + u * (0.5 * w) + v * (0.3 * h));
        lineTo(cell + u * (0.5 * w) + v * (0.7 * h));
        moveTo(cell + u * (w / 6) + v * (0.5 * h));
        lineTo(cell + u * (w / 6 + 2 * w / 3) + v * (0.5 * h));
        break;
    default:
        break;
    }
}

// The base arc is called directly, bypassing any override, and arcMode is not set here, so the
// accuracy is that of the mode already in force.
void C_plot_device::symbolCircle(const C_point &cell, const C_point &offset, double radius,
                                 const C_pen_record &pen, T_drawmode mode)
{
    C_display::arc(C_arc_geometry(cell + offset, radius, 0.0, twoPi), pen, mode);
}
