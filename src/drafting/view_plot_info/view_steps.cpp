#include "drafting/view_plot_info/view_steps.h"

#include "inputs/step_points.h"
#include "controller/asm_data.h"
#include "controller/program_start.h"
#include "controller/window_functions.h"
#include "devices/display.h"
#include "foundation/format_ring.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"
#include "surfaces/canvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// The width of the sheet that true size refers to (an A3 sheet).
constexpr double trueSizeWidth = 420.0;
constexpr int messageWindowTooSmall = 562;
constexpr int messageNotAvailable = 49;
// A coordinate of this size or more chooses the other screen (x) or is only taken off (y).
constexpr int otherScreenOffset = 10000;
// The largest scale a view may show, in pixels per drawing unit.
constexpr double largestScale = 5000.0;
// The least width and height of a further view's rectangle on the canvas.
constexpr double leastViewSide = 50.0;

// Runs the change on the surface that took the latest input, which becomes the canvas's active
// view; the canvas's own drawing is not repeated in the further views meanwhile.
template <class Change> void onInputView(Change change)
{
    C_canvas *canvas = currentCanvas();
    if (!canvas) {
        if (C_display *display = mainDisplay())
            change(*display);
        return;
    }
    C_subscreen *view = canvas->resetActiveView();
    const bool own = view == canvas;
    if (own)
        canvas->disableSubwindowEcho();
    change(*view);
    if (own)
        canvas->enableSubwindowEcho();
}

// The window moved so that its centre lies on the point, set with the flag and drawn anew.
void centreOn(C_display &display, const C_point &centre, int flag)
{
    const C_box shown = display.getWindow();
    const double halfWidth = (shown.max.x - shown.min.x) / 2.0;
    const double halfHeight = (shown.max.y - shown.min.y) / 2.0;
    const C_box moved(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
                      centre.y + halfHeight);
    display.setWindow(moved, flag);
    redrawWindow(display, moved);
}

C_box trueSizeWindow(const C_box &shown, double factor)
{
    const double halfWidth = (shown.max.x - shown.min.x) / factor / 2.0;
    const double halfHeight = (shown.max.y - shown.min.y) / factor / 2.0;
    const double cx = (shown.min.x + shown.max.x) / 2.0;
    const double cy = (shown.min.y + shown.max.y) / 2.0;
    return {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
}

// A coordinate as a whole number, held where the conversion stays defined.
int wholeNumber(double v)
{
    constexpr double limit = 1e6;
    return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -limit, limit))) : 0;
}

// The program itself, started on another X display.
void startOnDisplay(const std::string &name)
{
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || runProgramNoWait(self.c_str(), {"-display", name}) < 0)
        C_message(messageNotAvailable).show();
}

} // namespace

C_second_display_place secondDisplayPlace(const C_point &p)
{
    C_second_display_place place{wholeNumber(p.x), wholeNumber(p.y), true};
    if (place.x >= otherScreenOffset) {
        place.x -= otherScreenOffset;
        place.primaryScreen = false;
    }
    if (place.y >= otherScreenOffset)
        place.y -= otherScreenOffset;
    return place;
}

short A_zoom_window::DoIt(C_asm_data *data, C_point, int)
{
    if (C_display *display = mainDisplay())
        showWindow(*display, windowOf(data));
    return 0;
}

short A_zoom_window_in_view::DoIt(C_asm_data *data, C_point, int)
{
    const C_box window(*data->getPoint(2), *data->getPoint(1));
    onInputView([&](C_display &view) { showWindow(view, window); });
    return 0;
}

short A_pan_canvas::DoIt(C_asm_data *data, C_point, int)
{
    if (C_display *display = mainDisplay())
        centreOn(*display, *data->getPoint(0), 0);
    return 0;
}

short A_pan_view::DoIt(C_asm_data *data, C_point, int)
{
    const C_point centre = *data->getPoint(1);
    onInputView([&](C_display &view) { centreOn(view, centre, 1); });
    return 0;
}

short A_zoom_drawing_area::DoIt(C_asm_data *, C_point, int)
{
    const C_box area = *settings().getDrawingArea();
    onInputView([&](C_display &view) {
        view.resetWindow(area);
        redrawWindow(view, area);
    });
    return 0;
}

short A_zoom_previous::DoIt(C_asm_data *, C_point, int)
{
    onInputView([](C_display &view) {
        view.zoomPrevious();
        redrawWindow(view, view.getWindow());
    });
    return 0;
}

short A_zoom_extents::DoIt(C_asm_data *, C_point, int)
{
    C_box window;
    if (drawingWithMargin(window))
        onInputView([&](C_display &view) { showWindow(view, window); });
    return 0;
}

short A_zoom_full_size::DoIt(C_asm_data *, C_point, int)
{
    const double perWidth =
        settings().getScale() * settings().getOriginalSizeZoomFactor() / trueSizeWidth;
    onInputView([&](C_display &view) {
        const C_box shown = view.getWindow();
        const double factor = (shown.max.x - shown.min.x) * perWidth;
        if (factor > 0.0 && std::isfinite(factor))
            showWindow(view, trueSizeWindow(shown, factor));
    });
    return 0;
}

short A_open_detail_view::DoIt(C_asm_data *data, C_point, int)
{
    giveUpBusy();
    C_canvas *canvas = currentCanvas();
    if (!canvas)
        return 0;
    const C_box window(*data->getPoint(3), *data->getPoint(2));
    const double scale = std::min(canvas->width() / (window.max.x - window.min.x),
                                  canvas->height() / (window.max.y - window.min.y));
    if (!(scale <= largestScale)) {
        C_message(messageWindowTooSmall).show();
        return 1;
    }
    const C_point upperLeft = *data->getPoint(1);
    const C_point lowerRight = *data->getPoint(0);
    const C_point corner(std::max(lowerRight.x, upperLeft.x + leastViewSide),
                         std::min(lowerRight.y, upperLeft.y - leastViewSide));
    canvas->openView(C_box(upperLeft, corner), window, true, false);
    return 0;
}

short A_start_second_display::DoIt(C_asm_data *data, C_point, int)
{
    giveUpBusy();
    // A program started by function 17 waits for its window's place.
    D_program_start *programStart = programStartFunction();
    if (programStart && programStart->awaitsPosition()) {
        const C_second_display_place place = secondDisplayPlace(*data->getPoint(0));
        programStart->startSecondDisplay(nullptr, ringSprintf("+%d+%d", place.x, place.y), 0);
        return 0;
    }
    if (!data->getText().empty()) {
        startOnDisplay(data->getText());
        return 0;
    }
    if (C_canvas *canvas = currentCanvas()) {
        const C_second_display_place place = secondDisplayPlace(*data->getPoint(0));
        canvas->openSecondDisplay(QPoint(place.x, place.y), place.primaryScreen);
    }
    return 0;
}

void showUpperLeftBusy()
{
    viewHooks().setBusyCursor(cursorUpperLeft);
}

void giveUpBusy()
{
    viewHooks().clearBusy();
}
