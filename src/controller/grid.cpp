#include "controller/grid.h"

#include "database/database.h"
#include "devices/nctop_list.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using std::numbers::pi;

namespace {

constexpr double oneDegree = pi / 180;
// More marks than this are never drawn at once: a window holding more lattice points than any
// screen has pixels comes only from settings the minimum pixel distance cannot tame.
constexpr double mostMarks = 4.0e6;

bool usableStep(double step)
{
    return std::isfinite(step) && step > 0.0;
}

C_grid_params &params()
{
    return *settings().getGridParams();
}

int markStyle()
{
    return params().gridSwitch;
}

// The lattice line of one axis the value snaps to: the one at or above, unless that is half a
// step or more away, then the one below.
double snapAxis(double value, double origin, double step)
{
    const double above = origin + std::ceil((value - origin) / step) * step;
    return above - value >= step / 2.0 ? above - step : above;
}

// The point snapped to an axonometric lattice of the step in the current plane: the plane
// coordinates of its offset from the origin truncated toward zero.
C_point snapAxonometric(const C_point &point, double step)
{
    const C_axonometry &axo = axonometry();
    const C_point origin = params().origin;
    const C_point offset = axo.planeVector(origin, point, axo.getPlane());
    const C_point whole(std::trunc(offset.x / step) * step, std::trunc(offset.y / step) * step);
    return origin + axo.planeToView(whole, axo.getPlane());
}

bool strictlyInside(const C_point &p, const C_box &box)
{
    return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y;
}

// How many values first, first + step, ... lie at or below last (counted, so that a step lost in
// the rounding of huge coordinates cannot hold a loop).
double countUpTo(double first, double last, double step)
{
    return last < first ? 0.0 : std::floor((last - first) / step) + 1.0;
}

// Each surface of the main display with what it shows: the canvas and every further view, each
// with a grid of its own at its own scale (the views keep theirs while the canvas holds its
// repetition in them), or the main display alone when it is no canvas.
template <class Draw> void forEachSurface(Draw draw)
{
    C_display *display = mainDisplay();
    if (!display)
        return;
    C_canvas *canvas = currentCanvas();
    if (display != canvas) {
        draw(*display, display->getWindow());
        return;
    }
    draw(*canvas, canvas->shownWindow());
    if (canvas->isEchoSuppressed())
        return;
    C_slist_iterator views(canvas->getViewList());
    while (void *view = views.next()) {
        C_subscreen &surface = *static_cast<C_subscreen *>(view);
        draw(surface, surface.shownWindow());
    }
}

// The drawing on the display alone: the canvas does not repeat it in its views, which each get
// their own at their own scale.
template <class Draw> void onDisplayAlone(C_display &display, Draw draw)
{
    C_canvas *canvas = currentCanvas();
    const bool repeats = &display == canvas && !canvas->isEchoSuppressed();
    if (repeats)
        canvas->disableSubwindowEcho();
    draw();
    if (repeats)
        canvas->enableSubwindowEcho();
}

// What the marks covered drawn again: the box erased and the drawing, with the NC path on top,
// drawn anew in it. Marks drawn over in the background colour would cut holes into the lines
// they lay on.
void redrawUnderMarks(C_display &display, const C_box &box)
{
    onDisplayAlone(display, [&] {
        display.eraseRect(box);
        if (C_database *database = currentDatabase())
            database->redrawRegion(&display, box);
        nctopList().drawAll(&display);
    });
}

} // namespace

double C_grid::adjustedStep(double step, double pixelsPerUnit, double minimumPixels)
{
    const double onScreen = step * pixelsPerUnit;
    if (!(onScreen > 0.0) || !std::isfinite(onScreen) || !(minimumPixels > onScreen))
        return step;
    return step * std::ceil(minimumPixels / onScreen);
}

C_point C_grid::drawnSpacing(C_display &display, const C_point &user) const
{
    const C_point step = settings().toInternalPoint(user.x, user.y);
    const double p = display.pixelScale();
    return {adjustedStep(step.x, p, params().minPixelSpacingX),
            adjustedStep(step.y, p, params().minPixelSpacingY)};
}

void C_grid::draw()
{
    forEachSurface([&](C_display &surface, const C_box &shown) { drawOn(surface, shown); });
}

void C_grid::erase()
{
    if (isVisible())
        forEachSurface(redrawUnderMarks);
}

void C_grid::drawRegion(const C_box &box)
{
    forEachSurface([&](C_display &surface, const C_box &) { drawOn(surface, box); });
}

void C_grid::drawOn(C_display &display, const C_box &box)
{
    if (!isVisible() || box.isEmpty())
        return;
    onDisplayAlone(display, [&] { drawMarks(display, box); });
}

void C_grid::drawMarks(C_display &display, const C_box &box)
{
    markSize = display.windowHeight() / 200.0;
    C_pen_record pen;
    pen.colour = gridColour;
    display.setColor(pen, 0);
    switch (settings().getCoordSystem()) {
    case 1:
        drawCartesian(display, box);
        break;
    case 2:
        drawPolar(display, box);
        break;
    case 3:
        drawAxonometric(display, box);
        break;
    default:
        break;
    }
    display.flush();
}

void C_grid::drawCartesian(C_display &display, const C_box &box)
{
    const C_point s = drawnSpacing(display, params().spacing);
    if (!usableStep(s.x) || !usableStep(s.y))
        return;
    const C_point origin = params().origin;
    const C_point first(origin.x + std::ceil((box.min.x - origin.x) / s.x) * s.x,
                        origin.y + std::ceil((box.min.y - origin.y) / s.y) * s.y);
    const double top = box.max.y + s.y;    // one row more above
    const double columns = countUpTo(first.x, box.max.x, s.x);
    const double rows = countUpTo(first.y, top, s.y);
    if (!(columns * rows <= mostMarks))
        return;
    for (long i = 0; i < long(columns); ++i)
        for (long j = 0; j < long(rows); ++j)
            mark(display, C_point(first.x + double(i) * s.x, first.y + double(j) * s.y), 1, 0.0);
}

void C_grid::drawPolar(C_display &display, const C_box &box)
{
    const C_polar step = settings().toInternalPolar(params().polarStep.distance,
                                                    params().polarStep.angle);
    const double dr = adjustedStep(step.distance, display.pixelScale(), params().minPixelSpacingX);
    double da = step.angle;
    if (!usableStep(dr) || !usableStep(da))
        return;
    if (da < params().minPolarAngle && std::isfinite(params().minPolarAngle))
        da *= std::ceil(params().minPolarAngle / da);
    const C_point c = params().origin;
    const C_point extent(std::max(std::fabs(c.x - box.min.x), std::fabs(c.x - box.max.x)),
                         std::max(std::fabs(c.y - box.min.y), std::fabs(c.y - box.max.y)));
    const C_box reach(c - extent, c + extent);
    const double rays = std::ceil((fullTurn - oneDegree) / da);
    const double perRay = std::ceil(std::hypot(extent.x, extent.y) / dr) + 1.0;
    if (!(rays * perRay <= mostMarks))
        return;
    for (long i = 0; i < long(rays); ++i) {
        const double t = double(i) * da;
        const C_point advance(dr * std::cos(t), dr * std::sin(t));
        C_point p = c;
        for (long k = 0; k < long(perRay) && strictlyInside(p, reach); ++k, p = p + advance)
            if (strictlyInside(p, box))
                mark(display, p, 2, t);
    }
}

void C_grid::drawAxonometric(C_display &display, const C_box &box)
{
    const double s = adjustedStep(settings().toInternalLength(params().axoSpacing),
                                  display.pixelScale(), params().minPixelSpacingX);
    if (!usableStep(s))
        return;
    const C_axonometry &axo = axonometry();
    const int plane = axo.getPlane();
    const C_point corners[4] = {box.min, C_point(box.max.x, box.min.y), box.max,
                                C_point(box.min.x, box.max.y)};
    C_point low(HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL);
    for (const C_point &corner : corners) {
        const C_point q = axo.viewToPlane(snapAxonometric(corner, s), plane);
        low = C_point(std::min(low.x, q.x), std::min(low.y, q.y));
        high = C_point(std::max(high.x, q.x), std::max(high.y, q.y));
    }
    low = low + C_point(s, s);
    high = high + C_point(s, s);
    const double columns = countUpTo(low.x, high.x, s);
    const double rows = countUpTo(low.y, high.y, s);
    if (!(columns * rows <= mostMarks))
        return;
    for (long i = 0; i < long(columns); ++i)
        for (long j = 0; j < long(rows); ++j) {
            const C_point q = axo.planeToView(C_point(low.x + double(i) * s, low.y + double(j) * s),
                                              plane);
            if (strictlyInside(q, box))
                mark(display, q, 3, 0.0);
        }
}

void C_grid::mark(C_display &display, const C_point &p, int kind, double angle) const
{
    if (markStyle() != 1) {
        display.moveTo(p);
        display.lineTo(p);
        return;
    }
    switch (kind) {
    case 1:
        bar(display, p, pi / 2.0);
        bar(display, p, 0.0);
        break;
    case 2:
        bar(display, p, angle);
        bar(display, p, angle + pi / 2.0);
        break;
    default: {
        const C_point axes = axonometry().getPlaneAxisAngles(axonometry().getPlane());
        bar(display, p, axes.x);
        bar(display, p, axes.y);
        break;
    }
    }
}

// A bar of the cross through p: from half the mark size against the direction to half the mark
// size along it.
void C_grid::bar(C_display &display, const C_point &p, double direction) const
{
    const C_point half(markSize * std::cos(direction), markSize * std::sin(direction));
    display.moveTo(p - half);
    display.lineTo(p + half);
}

void C_grid::switchOn()
{
    if (!isOn() && isShown()) {
        flags |= flagOn;
        draw();
    }
    flags |= flagOn;
}

void C_grid::switchOff()
{
    if (isVisible())
        erase();
    flags &= ~flagOn;
}

void C_grid::setShown(bool shown)
{
    if (isOn() && isShown() && !shown)
        erase();
    if (isOn() && !isShown() && shown) {
        flags |= flagShown;
        draw();
    }
    flags = shown ? (flags | flagShown) : (flags & ~flagShown);
}

void C_grid::setMarkStyle(int style)
{
    erase();
    params().gridSwitch = style;
    draw();
}

void C_grid::setSpacing(C_display &display, const C_point &step)
{
    const bool changes = isVisible() && !(drawnSpacing(display, step) ==
                                          drawnSpacing(display, params().spacing));
    if (changes)
        erase();
    params().spacing = step;
    if (changes)
        draw();
}

void C_grid::setPolarStep(C_display &display, double radius, double angle)
{
    const double p = display.pixelScale();
    const double minimum = params().minPixelSpacingX;
    const double before = adjustedStep(settings().toInternalLength(params().polarStep.distance),
                                       p, minimum);
    const double after = adjustedStep(settings().toInternalLength(radius), p, minimum);
    const bool changes = isVisible() && (after != before || angle != params().polarStep.angle);
    if (changes)
        erase();
    params().polarStep = C_polar{radius, angle};
    if (changes)
        draw();
}

void C_grid::setAxoSpacing(C_display &display, double step)
{
    const double p = display.pixelScale();
    const double minimum = params().minPixelSpacingX;
    const double before = adjustedStep(settings().toInternalLength(params().axoSpacing), p,
                                       minimum);
    const double after = adjustedStep(settings().toInternalLength(step), p, minimum);
    const bool changes = isVisible() && after != before;
    if (changes)
        erase();
    params().axoSpacing = step;
    if (changes)
        draw();
}

void C_grid::setOrigin(const C_point &point)
{
    const bool changes = isVisible() && !(point == params().origin);
    if (changes)
        erase();
    params().origin = point;
    if (changes)
        draw();
}

void C_grid::setAxoMode(int16_t mode)
{
    const bool changes =
        isVisible() && settings().getCoordSystem() == 3 && markStyle() == 1 && mode != axoMode;
    if (changes)
        erase();
    axoMode = mode;
    if (changes)
        draw();
}

bool C_grid::needsPlaneRedraw() const
{
    return settings().getCoordSystem() == 3 && isVisible() &&
           (settings().getAxonometryType() != 1 || markStyle() == 1);
}

C_point C_grid::snap(const C_point &point) const
{
    if (!isOn())
        return point;
    const C_point origin = params().origin;
    switch (settings().getCoordSystem()) {
    case 1: {
        const C_point s = settings().getInternalGridSpacing();
        if (!usableStep(s.x) || !usableStep(s.y))
            return point;
        return {snapAxis(point.x, origin.x, s.x), snapAxis(point.y, origin.y, s.y)};
    }
    case 2: {
        const C_polar s = settings().toInternalPolar(params().polarStep.distance,
                                                     params().polarStep.angle);
        if (!usableStep(s.distance) || !usableStep(s.angle))
            return point;
        const double angle = s.angle * std::trunc(lineAngle(origin, point) / s.angle);
        const double distance = s.distance * std::trunc(origin.distance(point) / s.distance);
        return origin + C_point(distance * std::cos(angle), distance * std::sin(angle));
    }
    case 3: {
        const double s = settings().toInternalLength(params().axoSpacing);
        return usableStep(s) ? snapAxonometric(point, s) : point;
    }
    default:
        return {0.0, 0.0};
    }
}

namespace {
C_grid *theGrid = nullptr;
}

C_grid &grid()
{
    if (!theGrid)
        theGrid = new C_grid;
    return *theGrid;
}

void resetGrid()
{
    delete theGrid;
    theGrid = nullptr;
}
