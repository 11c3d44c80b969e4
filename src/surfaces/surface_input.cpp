// What a drawing surface makes of the user's mouse, keys and wheel: pointer motion and input
// codes for the controller, the cross-hair that follows the pointer, the start of the top-level
// window's timers, and the two zooms that need no command.

#include "surfaces/subscreen.h"

#include "database/database.h"
#include "database/group.h"
#include "devices/input_receiver.h"
#include "devices/shortcuts.h"
#include "devices/surface_state.h"
#include "settings/settings.h"
#include "surfaces/canvas.h"
#include "surfaces/qt_input_codes.h"
#include "surfaces/surface_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The wheel zoom's step is this fraction of the window per setting unit; it is the float 0.07.
constexpr double wheelStepFraction = static_cast<double>(0.07f);
// The wheel scales the window last set by no more than this, up or down.
constexpr double largestWheelFactor = 1e6;
constexpr double smallestWheelFactor = 1 / largestWheelFactor;

double diagonalOf(const C_box &box)
{
    return std::hypot(box.max.x - box.min.x, box.max.y - box.min.y);
}

// The wheel's zoom factor after one step that enlarges or shrinks the window. Both multiply by
// 1 + the step of the settings or divide by it, so that a step in and a step out give the window
// back. The factor stays within its bounds, where it can neither reach 0 nor infinity.
double nextWheelFactor(double factor, bool enlarges)
{
    const int step = std::clamp(settings().getWheelZoomStep(), 1, 10);
    const double change = 1 + wheelStepFraction * step;
    const double next = enlarges ? factor * change : factor / change;
    return next >= smallestWheelFactor && next <= largestWheelFactor ? next : factor;
}

C_box scaledAboutCentre(const C_box &box, double factor)
{
    const C_point centre = (box.min + box.max) * 0.5;
    const C_point half = (box.max - box.min) * (0.5 * factor);
    return C_box(centre - half, centre + half);
}

// The drawing's extent widened by a tenth on every side; empty for an empty drawing.
C_box extentBox()
{
    C_database *database = currentDatabase();
    if (!database)
        return C_box('i');
    C_group *root = database->getRootGroup();
    root->recomputeBox();
    C_box box;
    root->getBox(box);
    if (box.isEmpty())
        return box;
    const C_point margin = (box.max - box.min) * 0.1;
    return C_box(box.min - margin, box.max + margin);
}

// The window the zoom limit of the settings puts in place of the one asked for, or the asked
// one when it stays within the limit. The drawing's extent is measured only when the limit
// needs it.
C_box limitedWindow(const C_box &window)
{
    const int limit = settings().getZoomLimit();
    if (limit < 1 || limit > 3)
        return window;
    const double d = 0.9 * diagonalOf(window);
    const C_box sheet = *settings().getDrawingArea();
    const bool beyondSheet = d > diagonalOf(sheet);
    if (limit == 1)
        return beyondSheet ? sheet : window;
    const C_box extent = extentBox();
    const bool beyondExtent = !extent.isEmpty() && d > diagonalOf(extent);
    if (limit == 2)
        return beyondExtent ? extent : window;
    if (beyondSheet && beyondExtent)
        return diagonalOf(sheet) < diagonalOf(extent) ? extent : sheet;
    return window;
}

// The keys that came while an earlier key was being taken, in the order typed, and how many
// keys are being taken now (a key's question runs the event loop inside the key's handling).
std::vector<std::unique_ptr<QKeyEvent>> heldKeys;
int keysBeingTaken = 0;

// The held keys come again, ahead of anything that arrives later, each to the widget that has
// the keyboard when its turn comes.
void releaseHeldKeys(QWindow *window)
{
    std::vector<std::unique_ptr<QKeyEvent>> keys;
    keys.swap(heldKeys);
    for (std::unique_ptr<QKeyEvent> &key : keys)
        QCoreApplication::postEvent(window, key.release(), Qt::HighEventPriority);
}

void restoreOverrideCursors()
{
    while (QApplication::overrideCursor() && !surfaceHost().isBusy())
        QApplication::restoreOverrideCursor();
}

} // namespace

int C_subscreen::pointerMoved(int x, int y)
{
    C_canvas *canvas = currentCanvas();
    if (canvas)
        canvas->setPointerView(this);
    if (crossMode) {
        if (!crossGone)
            canvas ? canvas->crossHairAt(crossX, crossY) : crossHairAt(crossX, crossY);
        canvas ? canvas->crossHairAt(x, y) : crossHairAt(x, y);
    }
    return receiver ? receiver->pointerMoved(pixelToWorld(x, y)) : 0;
}

void C_subscreen::input(short code, int x, int y)
{
    C_canvas *canvas = currentCanvas();
    if (canvas)
        canvas->setInputView(this);
    if (crossMode && !crossGone)
        canvas ? canvas->crossHairAt(crossX, crossY) : crossHairAt(crossX, crossY);
    if (receiver)
        receiver->input(code, pixelToWorld(x, y));
    if (crossMode)
        canvas ? canvas->crossHairAt(x, y) : crossHairAt(x, y);
}

// The timers start once, at the first press, each when its interval is set.
void C_subscreen::startTimers()
{
    C_surface_state &state = surfaceState();
    const int autosave = settings().getAutosaveInterval();
    if (!state.autosaveStarted && autosave > 0) {
        surfaceHost().startAutosaveTimer(autosave);
        state.autosaveStarted = 1;
    }
    const int reminder = settings().getReminderInterval();
    if (!state.reminderStarted && reminder > 0) {
        surfaceHost().startReminderTimer(reminder);
        state.reminderStarted = 1;
    }
}

// The setting chooses which of the left and middle buttons snaps to the nearest point.
short C_subscreen::inputCodeOfButton(Qt::MouseButton button) const
{
    return buttonInputCode(button);
}

void C_subscreen::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    startTimers();
    const Qt::MouseButton button = event->button();
    if (!isInputButton(button) && runShortcut(button)) {
        update();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPoint at = event->position().toPoint();
    surfaceState().lastPointerX = at.x();
    surfaceState().lastPointerY = at.y();
    input(inputCodeOfButton(button), at.x(), at.y());
    restoreOverrideCursors();
    update();
}

void C_subscreen::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    surfaceState().lastPointerX = at.x();
    surfaceState().lastPointerY = at.y();
    pointerMoved(at.x(), at.y());
    update();
    QWidget *parent = parentWidget();
    if (parent && parent == currentCanvas())
        parent->update();
    else if (QFrame *child = findChild<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        child->update();
}

void C_subscreen::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (keysBeingTaken > 0) {
        heldKeys.emplace_back(event->clone());
        return;
    }
    ++keysBeingTaken;
    takeKey(event);
    --keysBeingTaken;
    if (!heldKeys.empty())
        releaseHeldKeys(window()->windowHandle());
}

// Letter keys give the letter typed, in its case. A letter typed with Control gives a control
// character, which is no key of the input: the low codes carry values in the point of the input.
void C_subscreen::takeKey(QKeyEvent *event)
{
    const int key = event->key();
    if (runShortcut(key)) {
        QWidget::repaint();
        return;
    }
    controlAlone = key == Qt::Key_Control;
    if (controlAlone && settings().getCtrlCentresZoom())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    short code = keyInputCode(key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !event->text().isEmpty()) {
        const char16_t typed = event->text().at(0).unicode();
        code = typed < u' ' ? keyUnknown : static_cast<short>(typed);
    }
    input(code, 0, 0);
    restoreOverrideCursors();
    // A key may end or change the preview: the surface shows it as it is now.
    update();
}

void C_subscreen::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    const bool alone = controlAlone && event->key() == Qt::Key_Control && !event->isAutoRepeat();
    controlAlone = false;
    if (alone && settings().getCtrlCentresZoom())
        recentre();
}

// A key bound to a shortcut of the window arrives as a shortcut override only.
bool C_subscreen::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride)
        controlAlone = false;
    return C_frame::event(event);
}

void C_subscreen::wheelEvent(QWheelEvent *event)
{
    if (!settings().getWheelZoom()) {
        event->ignore();
        return;
    }
    event->accept();
    zoomByWheel(event->angleDelta().y());
}

// Only views close: they destroy themselves once the event is done.
void C_subscreen::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!isView)
        return;
    if (C_canvas *canvas = currentCanvas())
        canvas->removeView(this);
    deleteLater();
}

// Runs the shortcut bound to the button or key; false when there is none.
bool C_subscreen::runShortcut(int code)
{
    return ::runShortcut(code, receiver);
}

// The window moves so that its centre is the last pointer position and is shown at the zoom
// factor.
void C_subscreen::recentre()
{
    const C_box window = getWindow();
    const C_point centre =
        pixelToWorld(surfaceState().lastPointerX, surfaceState().lastPointerY);
    const C_point half = (window.max - window.min) * 0.5;
    const C_box moved(centre - half, centre + half);
    setWindow(moved, 0);
    showZoomedWindow(scaledAboutCentre(moved, zoomFactor));
}

// Each step of the wheel scales the window last set by the zoom factor, which grows or shrinks
// by the step of the settings, within the zoom limit of the settings. A window the limit
// replaces keeps the factor as it was.
void C_subscreen::zoomByWheel(int delta)
{
    const C_box window = getWindow();
    const double before = zoomFactor;
    if (delta != 0) {
        const bool upEnlarges = settings().getWheelDirection() != 0;
        zoomFactor = nextWheelFactor(zoomFactor, (delta < 0) == upEnlarges);
    }
    const C_box asked = scaledAboutCentre(window, zoomFactor);
    const C_box shown = limitedWindow(asked);
    showZoomedWindow(shown);
    if (!(shown == asked))
        zoomFactor = before;
}
