/*
 * Changes which part of the drawing the canvas shows and draws it anew, and also sets the sheet
 * format, fits the drawing to the sheet, switches the group mode and rounds element scales. An
 * execute method takes a code or a text, reads the global settings and the current database, and
 * where the view changes it sets the display's window first, then clears the canvas with its grid
 * and draws the elements. That order matters, because the region to draw is often read back from
 * the display. The helpers at the top stand in for a missing display or database, and
 * registerWindowFunctions hands the makers to the registry under their function numbers.
 */
#include "controller/window_functions.h"

#include "controller/function_table.h"
#include "controller/grid.h"
#include "controller/sheet_frame.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "devices/nctop_list.h"
#include "foundation/format_ring.h"
#include "foundation/shell.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"
#include "surfaces/canvas.h"

#include <algorithm>
#include <cmath>

// Read by redrawAllViews and redrawRect; the window and zoom functions draw without asking it.
int16_t mainMenuLoaded = 0;

namespace {

constexpr int messageValueInput = 0;
constexpr int messageDinSize = 155;
constexpr int messageEmptyDrawing = 849;
constexpr int messageSizeName = 930;
constexpr int messageFreeFormat = 931;
constexpr int messageFitDrawing = 1246;
constexpr int commandZoomDrawingInViews = 205;
constexpr int commandActualSizeInViews = 264;
// The width of an A3 sheet: an A3 area starting at 0 is shown at the actual-size factor.
constexpr double sheetWidthA3 = 420.0;

// The canvas the functions work on; a display that does nothing when there is none.
C_display &canvasDisplay()
{
    // Static, so the reference handed out stays valid after the call.
    static C_display none;
    return mainDisplay() ? *mainDisplay() : none;
}

// Clearing the canvas takes the grid away with the drawing; the grid comes back at once.
void clearCanvas(C_display &canvas)
{
    canvas.clear();
    grid().draw();
}

void redrawRegionOn(C_display &display, const C_box &region)
{
    // Without a current database nothing is drawn, so callers that cleared the canvas before leave
    // just the grid on it.
    if (C_database *database = currentDatabase())
        database->redrawRegion(&display, region);
}

// The drawing in the region with the NC path on top of it.
void redrawRegionWithPath(C_display &display, const C_box &region)
{
    redrawRegionOn(display, region);
    nctopList().drawAll(&display);
}

void redrawAllOn(C_display &display)
{
    if (C_database *database = currentDatabase())
        database->redrawAll(&display);
}

// The root group of the current drawing when it has members, else null.
C_group *drawnRootGroup()
{
    C_database *database = currentDatabase();
    if (!database || database->getRootGroup()->isEmpty())
        return nullptr;
    return database->getRootGroup();
}

C_box recomputedBox(C_group &root)
{
    // Recomputed before it is read, so the result does not rest on a box stored before the last
    // change to the members.
    root.recomputeBox();
    C_box box;
    root.getBox(box);
    return box;
}

double widthOf(const C_box &box)
{
    return box.max.x - box.min.x;
}

double heightOf(const C_box &box)
{
    return box.max.y - box.min.y;
}

// ---- Sheet format

// The size the user gives the area, the lower-left corner staying. A cancelled question keeps
// the value.
C_point askAreaSize(const char *sizeName, C_box &area)
{
    // The sizes offered are positive even when the area's corners are stored the wrong way round.
    double w = std::fabs(widthOf(area));
    double h = std::fabs(heightOf(area));
    const C_message input(messageValueInput);
    input.askDoubleNamed(ringSprintf("%s: X :", sizeName), w);
    input.askDoubleNamed(ringSprintf("%s: X = %6.2lf Y :", sizeName, w), h);
    // Only the upper-right corner moves: an area starting at (10, 20) given 297 by 210 ends at
    // (307, 230).
    area = C_box(area.min.x, area.min.y, area.min.x + w, area.min.y + h);
    return {w, h};
}

// The DIN size asked until it is one of A0..A6 (the current one, or A3, offered); the area takes
// its size at the same lower-left corner.
C_point askDinSize(C_box &area)
{
    // A negative stored format means that no DIN size is set; 3 then stands for A3.
    const int offered = settings().getSheetFormat() < 0 ? 3 : settings().getSheetFormat();
    int index = offered;
    do {
        // Cancelling goes back to the size offered first, so a number out of range from an earlier
        // round does not survive. An answer of 9, for example, brings the question again, and a
        // cancel there takes the offered size, not 9.
        if (C_message(messageDinSize).askInt(index) == C_message::answerCancelled)
            index = offered;
    } while (index < 0 || index >= sheetFormatCount);
    settings().setSheetFormat(static_cast<int16_t>(index));
    C_box din;
    sheetFormatBox(index, din);
    // The upper-right corner of the format box serves as width and height, so a box ending at
    // (420, 297) turns an area starting at (10, 10) into one ending at (430, 307).
    area = C_box(area.min.x, area.min.y, area.min.x + din.max.x, area.min.y + din.max.y);
    return din.max;
}

void switchSheetFrame(const char *text, const C_box &area)
{
    // A null or empty text gives the null character, which the next test turns away with nothing
    // changed.
    const char c = text ? text[0] : '\0';
    if (c != '0' && c != '1' && c != '2')
        return;
    // For '2' the new state is the opposite of the stored byte; for the other two characters it is
    // on exactly at '1'.
    const bool on = c == '2' ? settings().getSheetFormatByte() == 0 : c == '1';
    C_display &canvas = canvasDisplay();
    if (on)
        canvas.fitFrame(area);
    else
        canvas.restoreFrame(area);
    // D_sheet_format::execute reads this byte for the other codes to decide between fitting the
    // frame and a plain redraw.
    settings().setSheetFormatByte(on ? 1 : 0);
    clearCanvas(canvas);
    redrawRegionOn(canvas, area);
}

// The box of what the drawing shows. Construction lines are left out: they are unbounded and
// boxed by the whole drawing area, so they would shrink the drawing to a corner of the view.
// A drawing that shows nothing else keeps the box of all its elements.
C_box shownBox(C_group &root)
{
    // Taken before the walk, as the answer for a drawing of nothing but construction lines or
    // elements that cannot be drawn.
    const C_box all = recomputedBox(root);
    // Must count as empty until the first extend, since the return below tells by isEmpty whether
    // anything was shown.
    C_box shown('i');
    C_group_deep_iterator members(&root);
    while (C_geometric *element = members.next()) {
        if (!element->isDrawable() || element->type() == typeConstructionLine)
            continue;
        C_box box;
        element->getDrawnBox(box);
        shown.extend(box);
    }
    return shown.isEmpty() ? all : shown;
}

} // namespace

bool hasFurtherViews(C_display &canvas)
{
    // A null list and an empty list both mean that no further view is open.
    const C_slist *views = canvas.viewList();
    return views && !views->isEmpty();
}

void redrawWindow(C_display &display, const C_box &region)
{
    clearCanvas(display);
    redrawRegionOn(display, region);
}

void showWindow(C_display &display, const C_box &box)
{
    display.setWindow(box, 1);
    redrawWindow(display, display.getWindow());
}

bool drawingWithMargin(C_box &window)
{
    C_group *root = drawnRootGroup();
    if (!root)
        return false;
    const C_box box = shownBox(*root);
    // A box from (0, 0) to (200, 100) gets margins of 20 and 10 and becomes (-20, -10) to (220,
    // 110). A side without extent gets no margin.
    const double dx = widthOf(box) / 10.0;
    const double dy = heightOf(box) / 10.0;
    window = C_box(box.min.x - dx, box.min.y - dy, box.max.x + dx, box.max.y + dy);
    return true;
}

int D_sheet_format::execute(int code, const char *text)
{
    const char *sizeName = catalogueEntryText(messageSizeName);
    const char *freeName = catalogueEntryText(messageFreeFormat);
    // A copy: the questions below change it, and the settings take it over only at setDrawingArea.
    C_box area = *settings().getDrawingArea();
    // The size shown: the one asked, else the upper-right corner.
    C_point shown = area.max;
    if (code == 1)
        shown = askAreaSize(sizeName, area);
    else if (code == 2)
        shown = askDinSize(area);
    else if (code == 3)
        switchSheetFrame(text, area);

    const int index = settings().setDrawingArea(area);
    // A size chosen by the user brings the frame and title block of that size.
    C_database *database = currentDatabase();
    // The code is tested before the call, so placeSheetFrame changes the drawing for codes 1 and 2
    // only.
    const bool framePlaced =
        database && (code == 1 || code == 2) && placeSheetFrame(*database, area);
    const bool menuBarLeft = settings().getMenuBarPosition() != 0;
    shell().setSheetFormatField(sheetFormatText(menuBarLeft, index, freeName, shown.x, shown.y));
    C_display &canvas = canvasDisplay();
    canvas.resetWindow(area);
    // The frame switch has done its own clearing and redrawing in switchSheetFrame.
    if (code == 3)
        return 0;
    if (settings().getSheetFormatByte()) {
        canvas.fitFrame(area);
        // The new frame shows at once, also when the surface keeps its size.
        if (framePlaced) {
            clearCanvas(canvas);
            redrawAllOn(canvas);
        }
    } else {
        clearCanvas(canvas);
        redrawAllOn(canvas);
    }
    return 0;
}

int D_window::execute(int code, const char *)
{
    C_display &canvas = canvasDisplay();
    if (code == 0) {
        canvas.resetWindow(*settings().getDrawingArea());
        clearCanvas(canvas);
        redrawAllOn(canvas);
    } else if (code == 1) {
        canvas.zoomPrevious();
        clearCanvas(canvas);
        // Read after zoomPrevious, so the region is the window now in force and not the one just
        // left.
        redrawRegionOn(canvas, canvas.getWindow());
    }
    return 0;
}

int D_redraw::execute(int code, const char *)
{
    if (code == 0)
        redrawAllViews();
    return 0;
}

int D_redraw::executeWithBox(int code, const C_box &box)
{
    // The box counts for code 1 alone; other codes drop it and run as a plain execute.
    if (code == 1)
        redrawRect(box);
    else
        execute(code, nullptr);
    return 0;
}

void D_redraw::redrawAllViews()
{
    if (!mainMenuLoaded)
        return;
    C_display &canvas = canvasDisplay();
    clearCanvas(canvas);
    // Each further view is drawn over its own window, which can differ from the canvas's. The list
    // holds untyped pointers, so the cast relies on its entries being C_subscreen objects.
    if (const C_slist *views = canvas.viewList()) {
        C_slist_iterator each(*views);
        while (void *view = each.next()) {
            auto &surface = *static_cast<C_subscreen *>(view);
            redrawRegionWithPath(surface, surface.getWindow());
        }
    }
    // The canvas's own drawing must not reach the views a second time.
    C_canvas *repeating = currentCanvas();
    if (repeating)
        repeating->disableSubwindowEcho();
    redrawRegionWithPath(canvas, canvas.getWindow());
    // Pairs with the disabling above; a return added between the two would leave the echo switched
    // off.
    if (repeating)
        repeating->enableSubwindowEcho();
}

void D_redraw::redrawRect(const C_box &box)
{
    if (!mainMenuLoaded)
        return;
    C_canvas *canvas = currentCanvas();
    // Without a canvas there are no views to switch between, and the rectangle is drawn on the
    // plain display.
    if (!canvas) {
        canvasDisplay().eraseRect(box);
        redrawRegionWithPath(canvasDisplay(), box);
        return;
    }
    // Remembered before resetActiveView changes the active view. After the drawing it is made the
    // input view, and the second resetActiveView makes it active again, so these calls must keep
    // their order.
    C_subscreen *previous = canvas->getActiveView();
    C_subscreen *surface = canvas->resetActiveView();
    surface->eraseRect(box);
    redrawRegionWithPath(*surface, box);
    canvas->setInputView(previous);
    canvas->resetActiveView();
}

int D_group_mode::execute(int, const char *text)
{
    C_database *database = currentDatabase();
    const char c = text ? text[0] : '\0';
    if (!database)
        return 0;
    if (c == '0' || (c == '2' && !database->areGroupsOpen()))
        database->setGroupsOpen();
    else if (c == '1' || c == '2')
        database->setGroupsClosed();
    return 0;
}

int D_show_views::execute(int, const char *)
{
    if (C_canvas *canvas = currentCanvas())
        canvas->showAllViews();
    return 0;
}

int D_zoom_drawing::execute(int, const char *text)
{
    C_box window;
    // Tested before the further views, so an empty drawing brings the message in either case and
    // command 205 is not started.
    if (!drawingWithMargin(window)) {
        C_message(messageEmptyDrawing).show();
        return 0;
    }
    C_display &canvas = canvasDisplay();
    if (hasFurtherViews(canvas))
        return startCommand(getContext(), commandZoomDrawingInViews, text);
    showWindow(canvas, window);
    return 0;
}

int D_zoom_actual_size::execute(int, const char *text)
{
    C_display &canvas = canvasDisplay();
    if (hasFurtherViews(canvas))
        return startCommand(getContext(), commandActualSizeInViews, text);
    const C_box area = *settings().getDrawingArea();
    // For a sheet starting at 0 its width cancels out in the window: with zoom factor 2 and scale
    // 1, a 420 wide sheet gives f = 2 and a window 420 / 2 = 210 wide, and an 840 wide sheet gives
    // f = 4 and again 210.
    const double f =
        settings().getOriginalSizeZoomFactor() * settings().getScale() * area.max.x / sheetWidthA3;
    // A sheet that does not reach right of 0, or a factor of 0, has no actual size to show.
    if (!(f > 0.0) || !std::isfinite(f))
        return 0;
    const double halfWidth = widthOf(area) / f / 2.0;
    const double halfHeight = heightOf(area) / f / 2.0;
    // The window is centred on the middle of the sheet, not on the drawing.
    const double cx = (area.min.x + area.max.x) / 2.0;
    const double cy = (area.min.y + area.max.y) / 2.0;
    showWindow(canvas, C_box(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight));
    return 0;
}

int D_fit_drawing::execute(int, const char *)
{
    if (!C_message(messageFitDrawing).askYesNo())
        return 0;
    C_group *root = drawnRootGroup();
    if (!root || hasFurtherViews(canvasDisplay()))
        return 0;
    // Takes in all elements, construction lines too, unlike the box used for zooming.
    const C_box drawing = recomputedBox(*root);
    const C_box &area = *settings().getDrawingArea();
    // The smaller ratio lets both sides fit: a drawing of 840 by 297 on a 420 by 297 sheet gives 1
    // and 0.5, so it is halved. A level line has an infinite height ratio, and its width decides.
    const double s =
        std::min(heightOf(area) / heightOf(drawing), widthOf(area) / widthOf(drawing));
    if (!std::isfinite(s) || s <= 0.0)
        return 0;

    C_defaults &d = settings();
    // Both switches are on for the transformation and put back afterwards. The early returns lie
    // before this point, and a new one must not come between.
    const uint8_t scaleTextHeights = d.getScaleTextHeights();
    const uint8_t scaleDimensions = d.getScaleDimensions();
    d.setScaleTextHeights(1);
    d.setScaleDimensions(1);
    const C_point origin = d.getOrigin();
    C_matrix move, toOrigin, scaling, back;
    // First the lower-left corner of the drawing goes to the origin; the scaling that follows
    // keeps the origin fixed, so the corner stays there.
    root->transform(move.setTranslation(origin - drawing.min));
    scaling.setScale(s, s);
    // Read from right to left: to zero, scale, back. With origin (10, 10) and s = 0.5, the point
    // (30, 10) goes to (20, 0), then (10, 0), then (20, 10).
    root->transformScaled(back.setTranslation(origin) * scaling *
                              toOrigin.setTranslation(-origin),
                          s, 1);
    // The inverse factor makes up for the changed lengths: a length of 100 halved to 50 is
    // measured with a scale twice as large and still reads 100.
    root->multiplyScale(1.0 / s);
    d.setScaleTextHeights(scaleTextHeights);
    d.setScaleDimensions(scaleDimensions);
    D_redraw::redrawAllViews();
    return 0;
}

int D_round_scales::execute(int, const char *)
{
    if (C_database *database = currentDatabase())
        database->getRootGroup()->rescaleRounded();
    // Runs without a database too; the canvas is then cleared and shows the grid and the NC path.
    D_redraw::redrawAllViews();
    return 0;
}

int D_redraw_mode::execute(int code, const char *)
{
    C_database *database = currentDatabase();
    if (!database)
        return 0;
    if (code == 1)
        database->redrawAll(mainDisplay());
    else if (code == 0)
        database->drawAllMembers(mainDisplay());
    return 0;
}

int D_redraw_selection::execute(int, const char *)
{
    C_database *database = currentDatabase();
    C_display *display = mainDisplay();
    // The elements draw straight on this pointer, so a missing display ends the function here.
    if (!database || !display)
        return 0;
    C_tlist_iterator<C_geometric> listed(database->getTmpList());
    while (C_geometric *element = listed.next())
        element->draw(display, 0);
    return 0;
}

// The maker builds each object with the controller as its context, which the two zoom functions
// need to start their commands for further views.
void registerWindowFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(2, makeSystemFunction<D_window>);
    registry.registerFunction(6, makeSystemFunction<D_sheet_format>);
    registry.registerFunction(21, makeSystemFunction<D_redraw>);
    registry.registerFunction(67, makeSystemFunction<D_group_mode>);
    registry.registerFunction(101, makeSystemFunction<D_show_views>);
    registry.registerFunction(109, makeSystemFunction<D_zoom_drawing>);
    registry.registerFunction(116, makeSystemFunction<D_zoom_actual_size>);
    registry.registerFunction(126, makeSystemFunction<D_fit_drawing>);
    registry.registerFunction(127, makeSystemFunction<D_round_scales>);
}
