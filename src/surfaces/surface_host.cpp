#include "surfaces/surface_host.h"

#include "settings/palette.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The colours file's defaults: 16 screen colours, Alist1 "pink", Alist2 "IndianRed", Passiv
// "slate blue", 16 layer colours "aquamarine"; 20 fill colours "yellow".
constexpr int defaultLayerColourCount = 16;
constexpr int defaultFillColourCount = 20;
// Screen size of a program without a screen.
constexpr QSize fallbackScreenSize(1024, 768);

C_surface_host defaultHost;
C_surface_host *current = &defaultHost;

} // namespace

C_screen_colours::C_screen_colours()
    : foreground(72, 209, 204), // "medium turquoise"
      background(97, 97, 97),   // "gray38"
      subBackground(Qt::black),
      screenEcho(Qt::white)
{
    for (int i = 0; i < defaultScreenColourCount; ++i)
        screenColours.emplace_back(QColor::fromString(defaultScreenColourName(i)));
    screenColours.emplace_back(255, 192, 203); // "pink"
    screenColours.emplace_back(205, 92, 92);   // "IndianRed"
    screenColours.emplace_back(106, 90, 205);  // "slate blue"
    screenColours.insert(screenColours.end(), defaultLayerColourCount, QColor(127, 255, 212));
    fillColours.push_back(background);
    fillColours.insert(fillColours.end(), defaultFillColourCount, QColor(Qt::yellow));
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
    current = host ? host : &defaultHost;
}
