/*
 * Draws on the canvas and mirrors the same calls into a list of further views. Operations such as
 * lineTo go to the views first, through repeatInViews or repeatWithEcho, and then to the base
 * class for the canvas's own surface. The flag echoSuppressed stops the mirroring while a base
 * algorithm breaks a shape into smaller calls. openView adds to the list and removeView takes
 * away; both set activeView, which closeActiveView acts on.
 */
#include "surfaces/canvas.h"

#include "database/database.h"
#include "devices/surface_state.h"
#include "surfaces/surface_host.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest side of a view in pixels.
constexpr double largestView = 8192;

C_canvas *theCanvas = nullptr;

// trunc(v) held within +-limit; a value that is not a number gives 0.
int truncated(double v, double limit)
{
    // Tested first because clamp passes a NaN through, and converting that to int is undefined.
    if (std::isnan(v))
        return 0;
    // Clamping comes before the cast so that a huge value cannot overflow int: with a limit of
    // 8192, 9000.7 gives 8192.
    return static_cast<int>(std::clamp(v, -limit, limit));
}

} // namespace

C_canvas *currentCanvas()
{
    return theCanvas;
}

C_canvas::C_canvas(C_input_receiver *receiver, int x, int y, int w, int h, QWidget *parent)
    : C_subscreen(receiver, x, y, w, h, parent), activeView(this)
{
    theCanvas = this;
    // activeView is already this canvas here, so the call sets the canvas's own window.
    resetWindow(C_box(0, 0, 427, 297));
}

C_canvas::~C_canvas()
{
    views.clear();
    // A canvas built later has replaced the pointer, and destroying the older one must leave it
    // alone.
    if (theCanvas == this)
        theCanvas = nullptr;
}

template <class Operation> void C_canvas::repeatInViews(Operation operation)
{
    if (echoSuppressed == 1)
        return;
    C_slist_iterator each(views);
    while (void *view = each.next())
        operation(*static_cast<C_subscreen *>(view));
}

template <class Operation> void C_canvas::repeatWithEcho(Operation operation)
{
    // A reference to shared state, so whatever one view's drawing does to it would carry over to
    // the next. The entry value is put back before each view and once more at the end, for the
    // canvas's own drawing that follows.
    short &newEcho = surfaceState().newEcho;
    const short atEntry = newEcho;
    repeatInViews([&](C_subscreen &view) {
        newEcho = atEntry;
        operation(view);
    });
    newEcho = atEntry;
}

void C_canvas::setColor(const C_pen_record &pen, T_drawmode mode)
{
    repeatWithEcho([&](C_subscreen &view) { view.setColor(pen, mode); });
    C_subscreen::setColor(pen, mode);
}

void C_canvas::lineTo(const C_point &p)
{
    repeatInViews([&](C_subscreen &view) { view.lineTo(p); });
    C_subscreen::lineTo(p);
}

void C_canvas::linesTo(std::span<const C_point> points)
{
    repeatInViews([&](C_subscreen &view) { view.linesTo(points); });
    C_subscreen::linesTo(points);
}

void C_canvas::moveTo(const C_point &p)
{
    repeatInViews([&](C_subscreen &view) { view.moveTo(p); });
    C_subscreen::moveTo(p);
}

void C_canvas::polyline(const C_matrix &m, const std::vector<C_point> &points)
{
    repeatInViews([&](C_subscreen &view) { view.polyline(m, points); });
    C_subscreen::polyline(m, points);
}

void C_canvas::flush()
{
    repeatInViews([](C_subscreen &view) { view.flush(); });
    C_subscreen::flush();
}

void C_canvas::eraseRect(const C_box &box)
{
    repeatInViews([&](C_subscreen &view) { view.eraseRect(box); });
    C_subscreen::eraseRect(box);
}

void C_canvas::clear()
{
    repeatInViews([](C_subscreen &view) { view.clear(); });
    C_subscreen::clear();
}

void C_canvas::repaint()
{
    repeatInViews([](C_subscreen &view) { view.repaint(); });
    C_subscreen::repaint();
}

void C_canvas::fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode)
{
    repeatInViews([&](C_subscreen &view) { view.fillPolygon(points, colour, mode); });
    C_subscreen::fillPolygon(points, colour, mode);
}

void C_canvas::segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode)
{
    repeatWithEcho([&](C_subscreen &view) { view.segment(line, pen, mode); });
    // The base algorithm may draw through this object's overridden lineTo or moveTo, which would
    // repeat each piece in views that already have the whole line. The earlier value is restored,
    // not 0, so that a suppression set by the caller through disableSubwindowEcho survives.
    const int saved = echoSuppressed;
    echoSuppressed = 1;
    C_display::segment(line, pen, mode);
    echoSuppressed = saved;
}

void C_canvas::ellipticArc(const C_matrix *matrix, C_ellipse_geometry &ellipse,
                           const C_pen_record &pen, T_drawmode mode)
{
    repeatWithEcho([&](C_subscreen &view) { view.ellipticArc(matrix, ellipse, pen, mode); });
    const int saved = echoSuppressed;
    echoSuppressed = 1;
    C_display::ellipticArc(matrix, ellipse, pen, mode);
    echoSuppressed = saved;
}

void C_canvas::crossOn()
{
    // Walks the list directly because repeatInViews would skip the views while the echo is
    // suppressed.
    C_slist_iterator each(views);
    while (void *view = each.next())
        static_cast<C_subscreen *>(view)->crossOn();
    C_subscreen::crossOn();
}

void C_canvas::crossOff()
{
    C_slist_iterator each(views);
    while (void *view = each.next())
        static_cast<C_subscreen *>(view)->crossOff();
    C_subscreen::crossOff();
}

void C_canvas::rect(int x, int y, int w, int h, int flag)
{
    // Nothing is passed to the views here: with the flag set, mirrored operations called by the
    // base version stay on the canvas too.
    const int saved = echoSuppressed;
    echoSuppressed = 1;
    C_subscreen::rect(x, y, w, h, flag);
    echoSuppressed = saved;
}

void C_canvas::resetWindow(const C_box &box)
{
    if (!activeView)
        return;
    if (activeView == this || mainDisplay() == this)
        C_subscreen::resetWindow(box);
    else
        activeView->resetWindow(box);
}

bool C_canvas::isEchoSuppressed()
{
    return echoSuppressed != 0;
}

C_slist *C_canvas::viewList()
{
    return &views;
}

// The view's top-left corner is the rectangle's upper-left corner, its size the rectangle's in
// canvas pixels (held to a size a view can have).
C_subscreen *C_canvas::openView(const C_box &worldRect, const C_box &windowBox, bool primary,
                                bool preview)
{
    // World y grows upwards, so the top edge is max.y and the height is measured down from it. The
    // rectangle (10.6, 20.2) to (110.9, 80.7) gives x 10, y 80, width 100 and height 59; at a
    // pixelScale() of 2 the view is 200 x 118 pixels.
    const double x = std::trunc(worldRect.min.x), y = std::trunc(worldRect.max.y);
    const double width = std::trunc(worldRect.max.x) - x, height = std::trunc(y - worldRect.min.y);
    const int w = truncated(pixelScale() * width + 0.5, largestView);
    const int h = truncated(pixelScale() * height + 0.5, largestView);
    auto *view = new C_subscreen(getReceiver(), *this, C_point(x, y), w, h, primary, preview);
    if (!preview)
        view->setSubPalette();
    view->clear();
    // The window has to be set before the drawing goes in, since redrawRegion is given the region
    // from getWindow().
    view->resetWindow(windowBox);
    views.append(view);
    activeView = view;
    ++viewCount;
    // Without a database the view still opens, with the grid but no drawing.
    if (C_database *database = currentDatabase())
        database->redrawRegion(view, view->getWindow());
    surfaceHost().drawSurfaceGrid(*view, view->shownWindow());
    if (!preview && isCrossOn())
        view->crossOn();
    view->show();
    return view;
}

C_subscreen *C_canvas::openSecondDisplay(const QPoint &offset, bool primary)
{
    C_subscreen *view = openView(frameWorldRect(), getWindow(), primary, false);
    view->placeOnScreen(offset);
    return view;
}

// A view goes twice, when its window closes and when it is destroyed later: nothing may keep
// pointing at it, and its second going must not move the active view from a view opened since.
void C_canvas::removeView(C_subscreen *view)
{
    if (inputView == view)
        inputView = nullptr;
    if (pointerView == view)
        pointerView = nullptr;
    const bool listed = views.remove(view);
    if (listed)
        --viewCount;
    // Closing a listed view resets the active one even if another was active: with A, B and C open
    // and C active, closing B makes A active.
    if (listed || activeView == view)
        activeView = firstSurface();
}

C_subscreen *C_canvas::firstSurface()
{
    C_slist_iterator each(views);
    void *first = each.next();
    return first ? static_cast<C_subscreen *>(first) : this;
}

// The view may be closed from its own event handler, so it goes once the event is done.
void C_canvas::closeActiveView()
{
    if (!activeView || activeView == this)
        return;
    // Kept in a local because removeView points activeView at another surface, and hide and
    // deleteLater must still reach the closed one.
    C_subscreen *view = activeView;
    removeView(view);
    view->hide();
    view->deleteLater();
}

C_subscreen *C_canvas::resetActiveView()
{
    activeView = inputView ? inputView : this;
    return activeView;
}

void C_canvas::showAllViews()
{
    // Goes through repeatInViews, so it does nothing while the echo is suppressed.
    repeatInViews([](C_subscreen &view) { view.showOnTop(); });
}

void C_canvas::crossHairAt(int x, int y)
{
    C_slist_iterator each(views);
    // With pointerView null, no surface matches and each one takes the branch without a position.
    while (void *view = each.next())
        moveCrossHair(*static_cast<C_subscreen *>(view), view == pointerView, x, y);
    moveCrossHair(*this, pointerView == this, x, y);
}

// The surface's own operations, also for the canvas, whose overrides would reach every view.
void C_canvas::moveCrossHair(C_subscreen &surface, bool underPointer, int x, int y)
{
    // crossOn comes first so that the mode is on when the position arrives.
    if (underPointer) {
        surface.C_subscreen::crossOn();
        surface.C_subscreen::crossHairAt(x, y);
    } else {
        surface.C_subscreen::crossOff();
        surface.C_subscreen::crossOn();
    }
}
