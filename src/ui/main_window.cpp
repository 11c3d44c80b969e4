#include "ui/main_window.h"

#include "controller/defaults_functions.h"
#include "controller/drawing_functions.h"
#include "controller/grid.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "devices/input_receiver.h"
#include "devices/plot_colours.h"
#include "devices/surface_state.h"
#include "elements/point_marker.h"
#include "exchange/saving.h"
#include "foundation/lists.h"
#include "foundation/shell.h"
#include "platform/huge_pages.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "settings/sheet_formats.h"
#include "surfaces/canvas.h"
#include "surfaces/qt_strings.h"
#include "ui/file_actions.h"
#include "ui/main_frame.h"
#include "ui/menu_entry.h"
#include "ui/program_identity.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

#include <xcb/xcb.h>

namespace {

C_mainwindow *theWindow = nullptr;

// A screen wider than this is taken as two screens side by side.
constexpr int doubleScreenWidth = 2000;
// Sizes the settings ask for up to these limits get the fixed sizes below.
constexpr int usualWidthLimit = 1280;
constexpr int usualHeightLimit = 1024;
// No window is made larger than this, whatever the settings say: the drawing surfaces keep a
// back buffer of their size.
constexpr int largestSide = 8192;
// Small icons keep the menu strip within these.
constexpr int smallIconsLength = 750;
constexpr int smallIconsThickness = 150;

// Sends what the program asked of the X server so far without waiting for an answer, so that the
// server works on it while the program goes on. Nothing on another display system.
void sendToDisplayServer()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
}

// The window's first paint waited for its pixels: the kernel handed out each of their pages at
// the first write into them, and the X server made and cleared its own copy of them before it
// showed the window. Both took a good part of the time the window took to appear. The backing
// store is made at the window's size at once, another processor faults its pages in, and the
// server is told at once, so that both are done while the main frame is built.
void prepareBackingStore(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store)
        return;
    if (store->size() != window.size())
        store->resize(window.size());
    sendToDisplayServer();
    const QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto &pixels = *static_cast<const QImage *>(device);
    preparePagesBeside(pixels.constBits(), static_cast<std::size_t>(pixels.sizeInBytes()));
}

int windowWidth(int screenWidth, int asked)
{
    int width = screenWidth > doubleScreenWidth ? screenWidth / 2 : screenWidth;
    width -= 8;
    if (asked > 0 && asked <= usualWidthLimit)
        width = usualWidthLimit - 8;
    else if (asked > usualWidthLimit && width < asked)
        width = asked - 8;
    return std::clamp(width, 1, largestSide);
}

int windowHeight(int screenHeight, int asked)
{
    int height = screenHeight - 25;
    if (asked > 0 && asked <= usualHeightLimit)
        height = usualHeightLimit - 25;
    else if (asked > usualHeightLimit && height < asked)
        height = asked - 25;
    return std::clamp(height, 1, largestSide);
}

// The menu strip along the left edge follows the height, along the top the width left of the
// status fields; 25 of 41 and 40 parts make the panel's length, 5 its thickness.
void sizeMenuStrip(C_window_geometry &g, int iconSize)
{
    const double along = g.leftLayout ? g.frame.height() / 41.0 : (g.frame.width() - 178) / 40.0;
    g.panelLength = static_cast<int>(std::floor(along * 25 + 1));
    g.panelThickness = static_cast<int>(std::floor(along * 5 + 1));
    if (iconSize == 0) {
        g.panelLength = std::min(g.panelLength, smallIconsLength);
        g.panelThickness = std::min(g.panelThickness, smallIconsThickness);
    }
}

C_screen_colours screenColoursOf(const C_window_colours &window)
{
    C_screen_colours colours;
    colours.foreground = window.roles.foreground;
    colours.background = window.roles.background;
    colours.subBackground = window.roles.subBackground;
    colours.screenEcho = window.roles.screenEcho;
    colours.screenColours = window.screenColours;
    colours.fillColours = window.fillColours;
    return colours;
}

constexpr uint8_t alternativeCursorFlag = 0x10;

} // namespace

C_window_geometry computeWindowGeometry(const QRect &screen, const C_window_settings &settings)
{
    C_window_geometry g;
    g.leftLayout = settings.menuBarPosition == 1;
    g.frame = QRect(screen.left() + 3, screen.top() + 21, windowWidth(screen.width(), settings.width),
                    windowHeight(screen.height(), settings.height));
    sizeMenuStrip(g, settings.iconSize);
    return g;
}

C_window_settings windowSettings()
{
    const C_defaults &s = settings();
    return {s.getMenuBarPosition(), s.getIconSize(), s.getWindowWidth(), s.getWindowHeight()};
}

C_mainwindow *mainWindow()
{
    return theWindow;
}

C_mainwindow::C_mainwindow(const char *name)
    : windowColours(loadWindowColours(coloursFilePath().c_str())),
      screenColours(screenColoursOf(windowColours))
{
    setObjectName(QString::fromLatin1(name));
    cursors.loadCursors();
    theWindow = this;
    setSurfaceHost(this);
    setPlotColours(plotColoursOf(windowColours));
    setMainWindowLink(this);
    setViewHooks(this);
}

C_mainwindow::~C_mainwindow()
{
    frame.reset();
    setViewHooks(nullptr);
    setMainWindowLink(nullptr);
    setSurfaceHost(nullptr);
    resetPlotColours();
    if (theWindow == this)
        theWindow = nullptr;
}

void C_mainwindow::placeAndShow()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    geometry = computeWindowGeometry(screenRect, windowSettings());
    QPalette colours = palette();
    colours.setColor(QPalette::Button, roles().foreground);
    colours.setColor(QPalette::Window, roles().subBackground);
    setPalette(colours);
    setWindowTitle(applicationTitle());
    setGeometry(geometry.frame);
    show();
    prepareBackingStore(*this);
}

void C_mainwindow::setMainFrame(std::unique_ptr<C_mainframe> mainFrame)
{
    frame = std::move(mainFrame);
}

int C_mainwindow::setBusy(const QCursor &cursor)
{
    QApplication::setOverrideCursor(cursor);
    busyCursor = cursor;
    busy = 1;
    return 0;
}

void C_mainwindow::setBusyCursor(T_cursor which)
{
    if (busy && QApplication::overrideCursor()) {
        busyCursor = cursors.cursor(which);
        QApplication::changeOverrideCursor(busyCursor);
    } else {
        setBusy(cursors.cursor(which));
    }
}

void C_mainwindow::showBusyAgain()
{
    if (busy && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(busyCursor);
}

void C_mainwindow::clearBusy()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    busy = 0;
}

QCursor C_mainwindow::crossCursor()
{
    const bool alternative =
        (settings().getDefaultElementFlags() & alternativeCursorFlag) || constructionCursor;
    return cursors.cursor(alternative ? cursorCrossH : cursorCross);
}

QCursor C_mainwindow::nullCursor()
{
    return cursors.cursor(cursorNull);
}

QString C_mainwindow::applicationTitle()
{
    return QString::fromLatin1(productName) + QLatin1Char(' ') + QString::fromLatin1(versionYear);
}

void C_mainwindow::showConstructionCursor(bool shown)
{
    constructionCursor = shown;
    applyCursors();
}

void C_mainwindow::applyCursors()
{
    C_canvas *canvas = currentCanvas();
    if (!canvas)
        return;
    const QCursor cursor = crossCursor();
    canvas->setScreenCursor(cursor, cursor);
    C_slist_iterator views(canvas->getViewList());
    while (void *view = views.next())
        static_cast<C_subscreen *>(view)->setScreenCursor(cursor, cursor);
}

void C_mainwindow::redraw()
{
    D_redraw::redrawAllViews();
}

void C_mainwindow::showMenuEntryState(int module, int command, const char *value)
{
    if (frame)
        frame->showMenuEntryState(module, command, value);
}

void C_mainwindow::showSheetFormat()
{
    if (frame)
        frame->sheetFormatField().setText(sheetFormatFieldText(settings()));
}

void C_mainwindow::eraseGrid()
{
    grid().erase();
}

void C_mainwindow::drawGrid()
{
    grid().draw();
}

void C_mainwindow::setGridOn(int on)
{
    grid().setMarkStyle(on);
}

void C_mainwindow::setGridAxonometricMode(int mode)
{
    grid().setAxoMode(int16_t(mode));
}

void C_mainwindow::drawOriginMarker(const C_point &point, int mode)
{
    C_point_marker marker(point, 0, 0.0, C_string(), 1);
    if (C_display *display = mainDisplay())
        marker.draw(display, mode);
}

void C_mainwindow::drawSurfaceGrid(C_display &surface, const C_box &box)
{
    grid().drawOn(surface, box);
}

void C_mainwindow::startAutosaveTimer(int interval)
{
    if (interval > 0)
        autosaveTimer.start(interval, this);
}

void C_mainwindow::startReminderTimer(int interval)
{
    if (interval > 0)
        reminderTimer.start(interval, this);
}

void C_mainwindow::resetDragMode()
{
    surfaceState().echoMode = 0;
}

// The timers keep their period; a fired timer clears its started flag, so the next mouse press
// on the canvas starts its period anew.
void C_mainwindow::timerFired(int timerId)
{
    if (timerId == autosaveTimer.timerId()) {
        fileActions().autosave();
        surfaceState().autosaveStarted = 0;
    } else if (timerId == reminderTimer.timerId()) {
        C_message(1287).show();
        surfaceState().reminderStarted = 0;
    }
}

// The window manager's frame is known once it has framed and activated the window: a frame
// larger than the room the first size left for it shrinks the window until window and frame fit
// the screen's available area. Later the user's own sizes and moves are left alone.
void C_mainwindow::fitFrameIntoScreen()
{
    const QRect outer = frameGeometry();
    const QRect inner = QWidget::geometry();
    if (outer == inner)
        return;
    framed = true;
    const QRect area = screen()->availableGeometry();
    if (area.contains(outer))
        return;
    const QMargins frameMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                outer.right() - inner.right(), outer.bottom() - inner.bottom());
    setGeometry(area.marginsRemoved(frameMargins));
}

void C_mainwindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    geometry.frame.setSize(event->size());
    if (frame)
        frame->followWindowSize(event->size());
}

bool C_mainwindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !framed)
        fitFrameIntoScreen();
    if (!frame)
        return QWidget::event(event);
    // A dialog shown by an entry's call hands events to the window while the entry still runs:
    // what the call asked of the menus waits until the entry's firing ends.
    const bool entryFiring = C_entry_firing::running();
    if (!frame->isRunningRequests() && !entryFiring)
        frame->runQueuedRequests();
    if (event->type() == QEvent::Timer) {
        event->accept();
        timerFired(static_cast<QTimerEvent *>(event)->timerId());
    } else if (event->type() == closePanelEvent) {
        event->accept();
        if (!entryFiring)
            frame->removeRetiredPanels();
    }
    return QWidget::event(event);
}

// The close button asks what the quit function asks: the window closes only when the quit ended
// the program.
void C_mainwindow::closeEvent(QCloseEvent *event)
{
    if (!ending && frame)
        frame->getReceiver()->call(quitFunction, 0, "");
    if (ending || !frame)
        event->accept();
    else
        event->ignore();
}

void C_mainwindow::setTitle(const char *title, const char *iconText)
{
    setWindowTitle(fromCp1252(title));
    if (iconText && *iconText)
        setWindowIconText(fromCp1252(iconText));
}

void C_mainwindow::showWritingAttributes()
{
    if (frame)
        frame->showWritingAttributes();
}

void C_mainwindow::showOutputMode(const char *text, int entryCommand)
{
    if (!frame)
        return;
    frame->showOutputMode(text);
    if (entryCommand != 0)
        frame->showMenuEntryState(defaultsFunction, entryCommand, "1");
}

void C_mainwindow::endProgram()
{
    ending = true;
    QCoreApplication::exit(0);
}
