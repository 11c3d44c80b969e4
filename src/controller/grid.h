#pragma once

#include "devices/display.h"
#include "foundation/geometry.h"

#include <cstdint>

// The drawing grid: a lattice of marks over the visible part of the canvas that points snap to.
// It follows the settings' coordinate system: a rectangular lattice (1, Cartesian), marks on rays
// around the grid origin (2, polar) or a lattice in the current axonometric plane (3). The grid is
// no part of the drawing: it is drawn over the elements in a colour of its own, and taken away
// by drawing the drawing again where it lay. It is drawn only while it is on and shown; it snaps
// whenever it is on.
class C_grid
{
public:
    // Drawn on the main display over what it shows, or taken away: the drawing is drawn again
    // over each surface's window, which restores what the marks covered. On the canvas each
    // further view has a grid of its own, over its own window at its own scale.
    void draw();
    void erase();
    // Drawn on the main display, and on each view of the canvas, over the box only.
    void drawRegion(const C_box &box);
    // Drawn on the given display alone (the canvas does not repeat it in its views) over the box,
    // while on and shown.
    void drawOn(C_display &display, const C_box &box);

    bool isOn() const { return (flags & flagOn) != 0; }
    bool isShown() const { return (flags & flagShown) != 0; }
    void switchOn();
    void switchOff();
    void setShown(bool shown);
    // 0 dots, 1 crosses.
    void setMarkStyle(int style);
    // Steps in user units; the picture is renewed when the step on screen changes.
    void setSpacing(C_display &display, const C_point &step);
    void setPolarStep(C_display &display, double radius, double angle);
    void setAxoSpacing(C_display &display, double step);
    void setOrigin(const C_point &point);
    void setAxoMode(int16_t mode);
    int16_t getAxoMode() const { return axoMode; }

    // Whether the picture changes with the axonometric drawing plane.
    bool needsPlaneRedraw() const;
    // The lattice point the point snaps to; the point itself while the grid is off.
    C_point snap(const C_point &point) const;

    // A step of at least the minimum pixel distance on a display with the pixels per unit.
    static double adjustedStep(double step, double pixelsPerUnit, double minimumPixels);

private:
    static constexpr uint8_t flagShown = 1;
    static constexpr uint8_t flagOn = 2;

    bool isVisible() const { return isOn() && isShown(); }
    void drawMarks(C_display &display, const C_box &box);
    void drawCartesian(C_display &display, const C_box &box);
    void drawPolar(C_display &display, const C_box &box);
    void drawAxonometric(C_display &display, const C_box &box);
    void mark(C_display &display, const C_point &p, int kind, double angle) const;
    void bar(C_display &display, const C_point &p, double direction) const;
    // The Cartesian step in user units as drawn on the display.
    C_point drawnSpacing(C_display &display, const C_point &user) const;

    uint8_t flags = 0;
    int16_t axoMode = 0;
    double markSize = 0.0;
};

// The one drawing grid of the run; reset switches it off and hides it (for tests).
C_grid &grid();
void resetGrid();
