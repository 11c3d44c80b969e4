#pragma once

#include "controller/neighbour_links.h"
#include "settings/view_hooks.h"
#include "surfaces/surface_host.h"
#include "ui/colours_file.h"
#include "ui/cursors.h"

#include <QBasicTimer>
#include <QEvent>
#include <QFont>
#include <QRect>
#include <QWidget>

#include <memory>

class C_mainframe;

// What the window's size and its menu strip follow from: the menu bar position (0 top, 1 left),
// the icon size (0 small, 1 large) and the window width and height the user asked for (0: none).
struct C_window_settings
{
    int menuBarPosition = 0;
    int iconSize = 0;
    int width = 0;
    int height = 0;
};

// The place of the window on its screen and the size of the menu strip along its edge.
struct C_window_geometry
{
    QRect frame;
    int panelLength = 0;     // of the main menu panel along the strip
    int panelThickness = 0;  // of the strip
    bool leftLayout = false;
};

// A window of nearly the whole screen (half of a screen wider than 2000 pixels, as that is two
// screens side by side), or the size the settings ask for; the menu strip scales with it.
C_window_geometry computeWindowGeometry(const QRect &screen, const C_window_settings &settings);

// The settings' part of the geometry.
C_window_settings windowSettings();

// The program's single top-level window. It holds the look shared by every widget of the shell
// (fonts, colour roles, the screen, fill and menu colours, the cursors), owns the main frame and
// the autosave and reminder timers, and is the drawing surfaces' host. Before every event it lets
// the main frame carry out the menu requests queued meanwhile; a posted close event (QEvent::User)
// deletes the menu panels the frame has retired. Both wait while a menu entry fires. Closing the
// window runs the quit function, which asks before a changed drawing is lost; the window stays
// open when the user declines.
class C_mainwindow : public QWidget,
                     public C_surface_host,
                     public C_main_window_link,
                     public C_view_hooks
{
public:
    static constexpr QEvent::Type closePanelEvent = QEvent::User;

    // Reads the colours file (copying the installation's when the user has none) and the cursors.
    explicit C_mainwindow(const char *name);
    ~C_mainwindow() override;

    // Sizes the window by the primary screen's available area and the settings, titles and
    // shows it; a window larger than the area with its frame is made to fit.
    void placeAndShow();
    const C_window_geometry &getGeometry() const { return geometry; }

    // The main frame, owned from here; it is deleted before the window's widgets.
    void setMainFrame(std::unique_ptr<C_mainframe> frame);
    C_mainframe *getMainFrame() const { return frame.get(); }

    const QFont &fixedFont() const { return fonts.fixed; }
    const QFont &largeFont() const { return fonts.large; }
    const QFont &windowFont() const { return fonts.window; }
    const QFont &smallFont() const { return fonts.small; }
    const C_colour_roles &roles() const { return windowColours.roles; }
    const C_menu_colours &menuColours() const { return windowColours.menuColours; }
    const QCursor &namedCursor(T_cursor which) const { return cursors.cursor(which); }

    // The cursor stays as the application's override cursor until clearBusy. Answers 0.
    int setBusy(const QCursor &cursor);
    // The named cursor as the busy cursor; while one is shown already it takes its place, so a
    // busy cursor asked for at every pointer motion is shown once.
    void setBusyCursor(T_cursor which) override;
    // Takes away every override cursor.
    void clearBusy() override;
    // After every override cursor was taken away (a menu entry does so when its call is over):
    // the busy cursor is shown again while the program is busy.
    void showBusyAgain();
    // What a changed setting asks of the screen: the canvas and its views take the cursor that
    // the settings choose, or show the drawing anew.
    void applyCursors() override;
    void showConstructionCursor(bool shown) override;
    void redraw() override;
    // The drawing grid on the canvas: erased and drawn, its mark style (the grid switch of the
    // settings) and the axonometric mode it follows.
    void eraseGrid() override;
    void drawGrid() override;
    void setGridOn(int on) override;
    void setGridAxonometricMode(int mode) override;
    void showMenuEntryState(int module, int command, const char *value) override;
    void showSheetFormat() override;
    // The marker of the origin on the main display: a temporary point marker drawn in the mode.
    void drawOriginMarker(const C_point &point, int mode) override;

    // The surface host.
    const C_screen_colours &colours() override { return screenColours; }
    // "cr_h" while the settings' default element flags hold 0x10 or the construction cursor is
    // shown, else "cross".
    QCursor crossCursor() override;
    QCursor nullCursor() override;
    int toolWindowOffset() override { return geometry.panelThickness; }
    QString applicationTitle() override;
    bool isBusy() override { return busy != 0; }
    void startAutosaveTimer(int interval) override;
    void startReminderTimer(int interval) override;
    void drawSurfaceGrid(C_display &surface, const C_box &box) override;

    // Drawing mode back to normal: no dragged echo and no rubber band on the canvas.
    void resetDragMode() override;
    void setTitle(const char *title, const char *iconText) override;
    void showOutputMode(const char *text, int entryCommand) override;
    void showWritingAttributes() override;
    // Stops the event loop with status 0; a close of the window is then accepted.
    void endProgram() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The main frame follows the window's size.
    void resizeEvent(QResizeEvent *event) override;

private:
    struct C_fonts
    {
        QFont fixed{QStringLiteral("Courier"), 10};
        QFont window{QStringLiteral("Helvetica"), 10};
        QFont large{QStringLiteral("Helvetica"), 12};
        QFont small{QStringLiteral("Helvetica"), 9};
    };

    void timerFired(int timerId);
    void fitFrameIntoScreen();

    C_fonts fonts;
    C_window_colours windowColours;
    C_screen_colours screenColours;
    C_cursor_set cursors;
    C_window_geometry geometry;
    QBasicTimer autosaveTimer;
    QBasicTimer reminderTimer;
    int16_t busy = 0;
    QCursor busyCursor;
    // Set while a command that draws construction lines runs.
    bool constructionCursor = false;
    // Set once the window manager's frame has been seen.
    bool framed = false;
    // Set once the quit function has ended the program.
    bool ending = false;
    std::unique_ptr<C_mainframe> frame;
};

// The program's window; null when there is none.
C_mainwindow *mainWindow();
