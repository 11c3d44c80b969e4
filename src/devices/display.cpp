#include "devices/display.h"

#include "foundation/break_line.h"
#include "devices/stroker.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry_records.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;
constexpr double twoPi = 2 * pi;
// Spans and semi-axes below this draw nothing.
constexpr double smallestArc = 1e-5;
// The height of an A4 sheet: the unbounded line's dots scale with the window against it.
constexpr double sheetHeight = 297.0;
// A bound on the work of one element, whatever its numbers: a path with more dash periods in
// view than this is drawn solid.
constexpr double maxDashPeriods = 100000.0;
// Below this depth a cubic is flat enough on any device.
constexpr int maxCubicDepth = 16;

C_display *theMainDisplay = nullptr;
T_text_drawer theTextDrawer = nullptr;
short theHpgl2Mode = 0;
short theHatchConversion = 0;

enum class T_dash_kind { solid, dashed, dashDot, dashDotDot };

T_dash_kind dashKindOf(uint8_t lineType)
{
    switch (lineType) {
    case 1:
        return T_dash_kind::dashed;
    case 2:
        return T_dash_kind::dashDot;
    case 61:
        return T_dash_kind::dashDotDot;
    default:
        // Solid, also the break line (3), which segment draws by itself.
        return T_dash_kind::solid;
    }
}

int dotsOf(T_dash_kind kind)
{
    return kind == T_dash_kind::dashDot ? 1 : kind == T_dash_kind::dashDotDot ? 2 : 0;
}

C_dash_division divisionOf(T_dash_kind kind, double length, std::uint32_t minCount)
{
    switch (kind) {
    case T_dash_kind::dashDot:
        return C_dash_division::dashDot(length, minCount);
    case T_dash_kind::dashDotDot:
        return C_dash_division::dashDotDot(length, minCount);
    default:
        return C_dash_division::dashed(length, minCount);
    }
}

bool isFinitePoint(const C_point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A device answers a window of no extent when it has none; then everything counts as visible.
bool hasWindow(const C_box &window)
{
    return window.max.x > window.min.x && window.max.y > window.min.y;
}

// The parameters [t0, t1] within [0, 1] of the part of p1 + t d that lies in the window; false
// when no part does.
bool visiblePart(const C_point &p1, const C_point &d, const C_box &window, double &t0, double &t1)
{
    t0 = 0.0;
    t1 = 1.0;
    return !hasWindow(window) || segmentPartInBox(p1, d, window, t0, t1);
}

// Lays the dashes of a straight path from p1 along d after the opening half dash, for the
// periods that meet the visible part [t0, t1]; the caller has moved to p1 and draws the closing
// half dash. Each period is gap, (dot, gap) per dot, then the next dash, which the last period
// leaves out. A path with too many periods in view, or with periods shorter than a pixel of the
// device, is left solid: the dashes could not be told apart there.
void layDashes(C_display &display, const C_point &p1, const C_point &d,
               const C_dash_division &division, int dots, double t0, double t1)
{
    const double count = division.count;
    const double period = division.gap + dots * (division.dot + division.gap) + division.dash;
    if (!(period * d.length() >= display.resolution()))
        return;
    const double first = std::clamp(std::floor((t0 - division.halfDash) / period), 0.0, count - 1);
    const double last = std::clamp(std::floor((t1 - division.halfDash) / period), 0.0, count - 1);
    if (!(last - first < maxDashPeriods))
        return;
    double t = division.halfDash + first * period;
    if (first == 0.0)
        display.lineTo(p1 + d * t);
    else
        display.moveTo(p1 + d * t);
    for (double n = first;; ++n) {
        t += division.gap;
        display.moveTo(p1 + d * t);
        for (int i = 0; i < dots; ++i) {
            t += division.dot;
            display.lineTo(p1 + d * t);
            t += division.gap;
            display.moveTo(p1 + d * t);
        }
        if (n + 1 >= count)
            break;
        t += division.dash;
        display.lineTo(p1 + d * t);
        if (n >= last) {
            // The rest lies beyond the window: on to the closing half dash.
            display.moveTo(p1 + d * (1.0 - division.halfDash));
            break;
        }
    }
}

bool hasPassed(double angle, double end, double sweep)
{
    return sweep >= 0 ? angle > end : angle < end;
}

// Lays the dashes of an arc from start over sweep after the opening half dash; the caller draws
// the closing half dash. The fractions of the division are fractions of the sweep. The laying
// stops before a dash that would pass the end.
void layArcDashes(C_stroker &stroker, double start, double sweep, const C_dash_division &division,
                  int dots)
{
    if (division.count > maxDashPeriods)
        return;
    const double end = start + sweep;
    double t = start + division.halfDash * sweep;
    stroker.lineTo(t);
    for (;;) {
        t += division.gap * sweep;
        stroker.moveTo(t);
        for (int i = 0; i < dots; ++i) {
            t += division.dot * sweep;
            stroker.lineTo(t);
            t += division.gap * sweep;
            stroker.moveTo(t);
        }
        if (hasPassed(t + division.dash * sweep, end, sweep))
            break;
        t += division.dash * sweep;
        stroker.lineTo(t);
    }
}

// Brings the start into [0, 2 pi] and limits the span to [-2 pi, 2 pi]. A start outside is
// reduced by whole turns at once, so that a wild value cannot stall the drawing.
void normaliseArc(C_ellipse_geometry &ellipse)
{
    if (ellipse.start < 0 || ellipse.start > twoPi) {
        ellipse.start = std::fmod(ellipse.start, twoPi);
        if (ellipse.start < 0)
            ellipse.start += twoPi;
    }
    ellipse.span = std::clamp(ellipse.span, -twoPi, twoPi);
}

// Subdivides [t0, t1] until the second derivative at both ends, times the squared length, stays
// below tol; appends the end point of each accepted interval.
void subdivideCubic(const C_point &a, const C_point &b, const C_point &c, const C_point &d,
                    double t0, double t1, double tol, C_mplist &points, int depth = 0)
{
    const double h2 = (t1 - t0) * (t1 - t0);
    const C_point bend0 = a * (6 * t0) + b * 2, bend1 = a * (6 * t1) + b * 2;
    if ((bend0.length() * h2 < tol && bend1.length() * h2 < tol) || depth == maxCubicDepth) {
        points.append(((a * t1 + b) * t1 + c) * t1 + d);
        return;
    }
    const double middle = (t0 + t1) / 2;
    subdivideCubic(a, b, c, d, t0, middle, tol, points, depth + 1);
    subdivideCubic(a, b, c, d, middle, t1, tol, points, depth + 1);
}

bool isFiniteEllipse(const C_ellipse_geometry &e)
{
    return isFinitePoint(e.cp) && std::isfinite(e.a) && std::isfinite(e.b) &&
           std::isfinite(e.ang) && std::isfinite(e.start) && std::isfinite(e.span);
}

// The parameters t where the coordinate c + u cos t + v sin t equals the value.
void addCrossings(double c, double u, double v, double value, std::vector<double> &out)
{
    const double amplitude = std::hypot(u, v);
    if (!(amplitude > 0.0) || std::fabs(value - c) > amplitude)
        return;
    const double phase = std::atan2(v, u);
    const double opening = std::acos((value - c) / amplitude);
    out.push_back(phase + opening);
    out.push_back(phase - opening);
}

// An ellipse as drawn, after the matrix: the point of parameter t is c + u cos t + v sin t.
struct C_curve_frame
{
    C_point c;
    C_point u;
    C_point v;

    C_point pointAt(double t) const { return c + u * std::cos(t) + v * std::sin(t); }
};

C_curve_frame curveFrameOf(const C_ellipse_geometry &e, const C_matrix *matrix)
{
    C_matrix rotation;
    rotation.setRotation(e.ang);
    const auto mapped = [matrix](const C_point &p) { return matrix ? matrix->transform(p) : p; };
    const C_point c = mapped(e.cp);
    return {c, mapped(e.cp + rotation.transform(C_point(e.a, 0.0))) - c,
            mapped(e.cp + rotation.transform(C_point(0.0, e.b))) - c};
}

// The ranges of [lo, hi] in which the curve lies in the window. The curve leaves or enters the
// window only where it crosses the line of one of the window's edges, so each stretch between
// two crossings is either in or out, as its middle is.
C_angle_ranges visibleRanges(const C_curve_frame &curve, double lo, double hi,
                             const C_box &window, double margin)
{
    const C_point &c = curve.c, &u = curve.u, &v = curve.v;
    if (!hasWindow(window))
        return {lo, hi};
    const C_box shown(window.min.x - margin, window.min.y - margin, window.max.x + margin,
                      window.max.y + margin);
    // The whole ellipse's box first: most curves lie wholly inside the window or outside it.
    const C_point reach(std::hypot(u.x, v.x), std::hypot(u.y, v.y));
    const C_box whole(c - reach, c + reach);
    if (whole.isInside(shown))
        return {lo, hi};
    if (!whole.overlaps(shown))
        return {};
    std::vector<double> crossings;
    for (double x : {window.min.x, window.max.x})
        addCrossings(c.x, u.x, v.x, x, crossings);
    for (double y : {window.min.y, window.max.y})
        addCrossings(c.y, u.y, v.y, y, crossings);
    std::vector<double> cuts{lo, hi};
    for (double t : crossings) {
        const double inSweep = lo + wrapIntoTurn(t - lo);
        if (inSweep < hi)
            cuts.push_back(inSweep);
    }
    std::sort(cuts.begin(), cuts.end());
    C_angle_ranges ranges;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double middle = (cuts[i] + cuts[i + 1]) / 2;
        if (shown.containsPointTolerant(curve.pointAt(middle)))
            ranges.add({cuts[i], cuts[i + 1]});
    }
    return ranges;
}

} // namespace

C_pen_record penRecordOf(const C_attributes &attributes)
{
    return {attributes.colour, attributes.lineType, attributes.pen, attributes.layer};
}

C_display::~C_display() = default;

void C_display::setColor(const C_pen_record &, T_drawmode) {}

void C_display::lineTo(const C_point &) {}

void C_display::linesTo(std::span<const C_point> points)
{
    for (const C_point &p : points)
        lineTo(p);
}

void C_display::polyline(const C_matrix &m, const std::vector<C_point> &points)
{
    if (points.empty())
        return;
    moveTo(m.transform(points.front()));
    for (size_t k = 1; k < points.size(); ++k)
        lineTo(m.transform(points[k]));
}

void C_display::moveTo(const C_point &) {}

void C_display::flush() {}

double C_display::resolution()
{
    return 0.5;
}

void C_display::eraseRect(const C_box &) {}

void C_display::clear() {}

void C_display::repaint() {}

void C_display::endEcho() {}

// A segment that leaves no trace in the window, or whose numbers are not finite, draws nothing;
// dashes are laid only where they can be seen.
void C_display::segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode)
{
    const C_point d = line.p2 - line.p1;
    double t0 = 0.0, t1 = 1.0;
    if (!isFinitePoint(line.p1) || !isFinitePoint(d) || !visiblePart(line.p1, d, getWindow(), t0, t1))
        return;
    setColor(pen, mode);
    moveTo(line.p1);
    const T_dash_kind kind = dashKindOf(pen.lineType);
    if (pen.lineType == 3) {
        C_break_line zigzag(line.p1, line.p2);
        for (C_point corner; zigzag.nextPoint(corner);)
            lineTo(corner);
    } else if (kind != T_dash_kind::solid) {
        layDashes(*this, line.p1, d, divisionOf(kind, d.length(), 2), dotsOf(kind), t0, t1);
    }
    lineTo(line.p2);
    flush();
}

void C_display::infiniteLine(const C_line_geometry &line, const C_pen_record &pen,
                             T_drawmode mode)
{
    const C_box window = getWindow();
    C_line_geometry shown = line;
    if (!window.containsPoint(line.p2) && !clipLineToBox(line, window, shown))
        return;
    const double unit = windowHeight() / sheetHeight;
    const C_point d = shown.p2 - shown.p1;
    setColor(pen, mode);
    moveTo(shown.p1);
    layDashes(*this, shown.p1, d, C_dash_division::sparse(d.length(), unit, 2), 0, 0.0, 1.0);
    lineTo(shown.p2);
    flush();
}

void C_display::text(const C_text_params &text, const C_pen_record &pen, T_drawmode mode)
{
    if (theTextDrawer)
        theTextDrawer(text, *this, pen, mode);
}

void C_display::ellipse(C_ellipse_geometry &ellipse, const C_pen_record &pen, T_drawmode mode)
{
    ellipticArc(nullptr, ellipse, pen, mode);
}

void C_display::arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode)
{
    C_ellipse_geometry e = arc.toEllipse();
    ellipse(e, pen, mode);
}

void C_display::cubic(const C_point &a, const C_point &b, const C_point &c, const C_point &d,
                      C_mplist &points)
{
    subdivideCubic(a, b, c, d, 0.0, 1.0, 10 * resolution(), points);
}

void C_display::markerCross(const C_point &, T_drawmode) {}

void C_display::markerSquare(const C_point &, T_drawmode) {}

void C_display::ellipticArc(const C_matrix *matrix, C_ellipse_geometry &ellipse,
                            const C_pen_record &pen, T_drawmode mode)
{
    if (!isFiniteEllipse(ellipse) || std::fabs(ellipse.span) < smallestArc ||
        (std::fabs(ellipse.a) < smallestArc && std::fabs(ellipse.b) < smallestArc))
        return;
    normaliseArc(ellipse);
    const double sweep = ellipse.span;

    const C_angle_ranges ranges =
        visibleRanges(curveFrameOf(ellipse, matrix), std::min(ellipse.start, ellipse.start + sweep),
                      std::max(ellipse.start, ellipse.start + sweep), getWindow(), resolution());
    if (ranges.empty())
        return;
    double shown = 0.0;
    for (const C_angle_range &range : ranges)
        shown += range.hi - range.lo;

    const double r = std::max(ellipse.a, ellipse.b);
    double tol = resolution();
    if (matrix)
        tol /= scaleOf(*matrix);
    const double step = std::max(angularStep(r, tol), shown / maxCurveSteps);
    C_stroker stroker(*this, ellipse.cp, C_point(ellipse.a, ellipse.b), std::copysign(step, sweep),
                      ellipse.ang, matrix);
    stroker.setVisible(ranges);

    setColor(pen, mode);
    stroker.moveTo(ellipse.start);
    const T_dash_kind kind = dashKindOf(pen.lineType);
    if (kind != T_dash_kind::solid) {
        const auto minCount = static_cast<std::uint32_t>(std::fabs(sweep) / 3) + 1;
        layArcDashes(stroker, ellipse.start, sweep, divisionOf(kind, r * sweep, minCount),
                     dotsOf(kind));
    }
    stroker.lineTo(ellipse.start + sweep);
    flush();
}

void C_display::arcTransformed(const C_matrix *matrix, const C_arc_geometry &arc,
                               const C_pen_record &pen, T_drawmode mode)
{
    C_ellipse_geometry e = arc.toEllipse();
    ellipticArc(matrix, e, pen, mode);
}

void C_display::fillPolygon(const C_mplist &, uint8_t, T_drawmode) {}

bool C_display::fillInPen(std::span<const C_point>)
{
    return false;
}

void C_display::fillInColour(const C_mplist &, uint8_t) {}

void C_display::resetWindow(const C_box &) {}

void C_display::setWindow(const C_box &, int) {}

void C_display::zoomPrevious() {}

C_box C_display::getWindow()
{
    return C_box();
}

double C_display::windowHeight()
{
    return 1.0;
}

void C_display::fitFrame(const C_box &) {}

void C_display::restoreFrame(const C_box &) {}

void C_display::crossOn() {}

void C_display::crossOff() {}

bool C_display::isCrossOn()
{
    return false;
}

void C_display::setColorOverride(uint8_t) {}

void C_display::clearColorOverride() {}

void C_display::warpCursor(const C_point &) {}

C_point C_display::cursorPosition()
{
    return C_point();
}

double C_display::pixelScale()
{
    return 1.0;
}

void C_display::setScale(double) {}

bool C_display::isEchoSuppressed()
{
    return false;
}

C_slist *C_display::viewList()
{
    return nullptr;
}

C_box withPenReach(C_display &display, const C_box &box)
{
    const double margin = 4.0 / display.pixelScale();
    return C_box(box.min.x - margin, box.min.y - margin, box.max.x + margin, box.max.y + margin);
}

void installTextDrawer(T_text_drawer draw)
{
    theTextDrawer = draw;
}

C_display *mainDisplay()
{
    return theMainDisplay;
}

void setMainDisplay(C_display *display)
{
    theMainDisplay = display;
}

short hpgl2Mode()
{
    return theHpgl2Mode;
}

void setHpgl2Mode(short on)
{
    theHpgl2Mode = on;
}

short hatchConversion()
{
    return theHatchConversion;
}

void setHatchConversion(short on)
{
    theHatchConversion = on;
}
