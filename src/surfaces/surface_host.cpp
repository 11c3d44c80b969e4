/*
 * Answers what drawing surfaces ask of the program around them: colours, cursors, screen size,
 * busy state, timers and grid. The class here gives plain defaults, with the timers and the grid
 * doing nothing. Callers go through surfaceHost(), which returns whichever host setSurfaceHost()
 * last put in place.
 */
#include "surfaces/surface_host.h"

#include "devices/plot_colours.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Screen size of a program without a screen.
constexpr QSize fallbackScreenSize(1024, 768);

C_surface_host defaultHost;
C_surface_host *current = &defaultHost;

} // namespace

C_screen_colours::C_screen_colours()
    : foreground(72, 209, 204), // "medium turquoise"
      subBackground(Qt::black),
      screenEcho(Qt::white)
{
    const C_plot_colours defaults = defaultPlotColours();
    for (const C_rgb &c : defaults.screenColours)
        screenColours.emplace_back(c.red, c.green, c.blue);
    for (const C_rgb &c : defaults.fillColours)
        fillColours.emplace_back(c.red, c.green, c.blue);
    // The first fill colour doubles as the background, so the loop above must have run and added
    // at least one entry.
    background = fillColours.front();
}

const C_screen_colours &C_surface_host::colours()
{
    return defaultColours;
}

QCursor C_surface_host::crossCursor()
{
    return QCursor(Qt::CrossCursor);
}

QCursor C_surface_host::nullCursor()
{
    return QCursor(Qt::BlankCursor);
}

QSize C_surface_host::screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : fallbackScreenSize;
}

int C_surface_host::toolWindowOffset()
{
    return 0;
}

QString C_surface_host::applicationTitle()
{
    return QStringLiteral("Tolvix");
}

bool C_surface_host::isBusy()
{
    return false;
}

void C_surface_host::startAutosaveTimer(int) {}

void C_surface_host::startReminderTimer(int) {}

void C_surface_host::drawSurfaceGrid(C_display &, const C_box &) {}

C_surface_host &surfaceHost()
{
    return *current;
}

void setSurfaceHost(C_surface_host *host)
{
    // Null brings back the built-in host, so surfaceHost() can dereference unchecked. The pointer
    // is not owned: a host must outlive its use here.
    current = host ? host : &defaultHost;
}
