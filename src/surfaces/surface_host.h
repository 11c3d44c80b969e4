#pragma once

#include <QColor>
#include <QCursor>
#include <QSize>
#include <QString>

#include <vector>

class C_box;
class C_display;

// The colours of the drawing surfaces. The top-level window loads them from the colours file;
// until then they are the built-in defaults of that file.
struct C_screen_colours
{
    QColor foreground;
    QColor background;
    QColor subBackground;
    QColor screenEcho;
    // Drawing colours by the colour byte of the pen record: the screen colours, then the list
    // colours Alist1, Alist2 and Passiv, then the layer colours.
    std::vector<QColor> screenColours;
    // Fill colours of filled areas; entry 0 is the background.
    std::vector<QColor> fillColours;

    C_screen_colours();
};

// What the drawing surfaces need of the program's top-level window: its colours and cursors, the
// size of its screen, the place and title of tool windows, its busy flag and its timers. The
// window installs its own; this base answers for a program without one (off-screen surfaces,
// tests): default colours, Qt's cross and blank cursors, the primary screen's size, never busy,
// no timers, no grid.
class C_surface_host
{
public:
    virtual ~C_surface_host() = default;

    virtual const C_screen_colours &colours();
    // The cursor of a surface, and the empty one shown while the cross-hair replaces it.
    virtual QCursor crossCursor();
    virtual QCursor nullCursor();
    virtual QSize screenSize();
    // How far below the canvas's pixel position a view's tool window is placed.
    virtual int toolWindowOffset();
    virtual QString applicationTitle();
    // While a long operation runs the surfaces leave its override cursor in place.
    virtual bool isBusy();
    // Start the autosave and the reminder timer with the interval in milliseconds.
    virtual void startAutosaveTimer(int interval);
    virtual void startReminderTimer(int interval);
    // The drawing grid drawn on the surface over the box, after the surface drew its drawing
    // there anew by itself (a wheel zoom, a recentring, a view opened).
    virtual void drawSurfaceGrid(C_display &surface, const C_box &box);

private:
    C_screen_colours defaultColours;
};

// The host in use; the default host until another is installed. setSurfaceHost(nullptr) goes
// back to the default. The host is not owned.
C_surface_host &surfaceHost();
void setSurfaceHost(C_surface_host *host);
