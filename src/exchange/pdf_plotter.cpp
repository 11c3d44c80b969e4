#include "exchange/pdf_plotter.h"

#include "devices/hpgl2_plotter.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double stepsPerMillimetre = 40.0;
// The pen whose colour a filled area sets.
constexpr int fillPen = 21;
constexpr double wholeTurn = 2 * std::numbers::pi;
// Arcs shorter or smaller than this draw nothing, as with the plot device.
constexpr double smallestArc = 1e-5;
// A cubic piece spans a third of a turn at most, more pieces where the arc accuracy asks.
constexpr double widestPiece = wholeTurn / 3;
constexpr int mostPieces = 64;

// How far the cubic of an arc of the angle, its handles 4/3 tan(angle / 4) long, strays from the
// circle at most, as a share of the radius.
double cubicDeviation(double angle)
{
    const double s = std::sin(angle / 4);
    const double c = std::cos(angle / 4);
    return 2.0 / 27.0 * std::pow(s, 6) / (c * c);
}

} // namespace

C_pdf_plotter::C_pdf_plotter(const C_plot_params &params, C_plot_sink &page)
    : C_hpgl_device(params, stepsPerMillimetre, T_plot_pieces()), page(page)
{
    rotated = (params.flags & 2) != 0;
    originSteps = plotOriginSteps(true);
}

void C_pdf_plotter::setColor(const C_pen_record &pen, T_drawmode)
{
    const int selected = exportPenMapping() ? mappedExportPen(pen.pen) : pen.pen;
    if (selected == currentPen)
        return;
    currentPen = selected;
    page.selectPen(selected);
    const C_defaults &s = settings();
    if (s.getHpglPenWidths() == 1)
        page.penWidth(selected, s.getPenWidth(selected));
}

C_plot_point C_pdf_plotter::onPage() const
{
    return {originSteps.x + lastX, originSteps.y + lastY};
}

C_plot_point C_pdf_plotter::exactlyOnPage(const C_point &p) const
{
    const C_point steps = exactPlotterPosition(p);
    return {originSteps.x + steps.x, originSteps.y + steps.y};
}

void C_pdf_plotter::moveTo(const C_point &p)
{
    double dx, dy;
    if (relativeSteps(p, dx, dy))
        page.moveTo(onPage());
}

void C_pdf_plotter::lineTo(const C_point &p)
{
    double dx, dy;
    if (relativeSteps(p, dx, dy))
        page.lineTo(onPage());
}

int C_pdf_plotter::curvePieces(double radius, double span, double resolution)
{
    // A whole turn is three pieces, whatever the last bit of its division says.
    const double widest = std::fabs(span) / widestPiece - 1e-9;
    int pieces = std::max(1, static_cast<int>(std::ceil(widest)));
    while (pieces < mostPieces && radius * cubicDeviation(std::fabs(span) / pieces) > resolution)
        ++pieces;
    return pieces;
}

void C_pdf_plotter::arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode)
{
    const C_point reach(arc.rad, arc.rad);
    if (pen.lineType != 0 || !(arc.rad >= smallestArc) || !(std::fabs(arc.span) >= smallestArc) ||
        !std::isfinite(arc.start) || !isWithinLimits(arc.cp - reach) ||
        !isWithinLimits(arc.cp + reach)) {
        approximatedArc(arc, pen, mode);
        return;
    }
    const double span = std::clamp(arc.span, -wholeTurn, wholeTurn);
    const double start = std::fmod(arc.start, wholeTurn);
    // The plotter's position is whole steps; the curves run between exact positions on the page,
    // from the steps where the arc starts to those where it ends.
    setColor(pen, mode);
    const int pieces = curvePieces(arc.rad, span, arcAccuracy / scale);
    const C_arc_turns &unit = turnsOf(start, span, pieces);
    const double handle = unit.handle;
    // Each piece from the direction from to the direction to, its handles along the tangents.
    C_point from = unit.ends[0];
    moveTo(arc.cp + from * arc.rad);
    for (int i = 1; i <= pieces; ++i) {
        const C_point &to = unit.ends[static_cast<size_t>(i)];
        const C_point end = arc.cp + to * arc.rad;
        const C_point first = arc.cp + (from + C_point(-from.y, from.x) * handle) * arc.rad;
        const C_point second = arc.cp + (to - C_point(-to.y, to.x) * handle) * arc.rad;
        C_plot_point onTheArc = exactlyOnPage(end);
        if (i == pieces) {
            double dx, dy;
            relativeSteps(end, dx, dy);
            onTheArc = onPage();
        }
        page.curveTo(exactlyOnPage(first), exactlyOnPage(second), onTheArc);
        from = to;
    }
    flush();
}

const C_pdf_plotter::C_arc_turns &C_pdf_plotter::turnsOf(double start, double span, int pieces)
{
    if (turns.pieces == pieces && turns.start == start && turns.span == span)
        return turns;
    const double step = span / pieces;
    turns.start = start;
    turns.span = span;
    turns.pieces = pieces;
    turns.handle = 4.0 / 3.0 * std::tan(step / 4);
    turns.ends.assign(1, C_point(std::cos(start), std::sin(start)));
    for (int i = 1; i <= pieces; ++i)
        turns.ends.emplace_back(std::cos(start + step * i), std::sin(start + step * i));
    return turns;
}

void C_pdf_plotter::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (isPlottableText(text))
        vectorText(text, pen, mode);
}

bool C_pdf_plotter::fillInPen(std::span<const C_point> outline)
{
    if (!std::all_of(outline.begin(), outline.end(),
                     [this](const C_point &p) { return isWithinLimits(p); }))
        return false;
    std::vector<C_plot_point> corners;
    corners.reserve(outline.size());
    for (const C_point &p : outline)
        corners.push_back(exactlyOnPage(p));
    page.fillPolygon(corners, 100.0);
    return true;
}

// The fill takes a pen of its own, as in the HP-GL/2 plot, so that the next stroke selects its
// pen anew.
void C_pdf_plotter::fillInColour(const C_mplist &points, uint8_t colour)
{
    if (points.count() < 3)
        return;
    std::vector<C_point> outline;
    outline.reserve(static_cast<std::size_t>(points.count()));
    for (int i = 0; i < points.count(); ++i)
        outline.push_back(points[i]);
    const C_rgb fill = settings().getMonochromePlot()
                           ? C_rgb{255, 255, 255}
                           : C_plot_colours::entry(plotColours().fillColours, colour);
    page.penColour(fillPen, fill.red, fill.green, fill.blue);
    page.selectPen(fillPen);
    currentPen = fillPen;
    fillInPen(outline);
}
