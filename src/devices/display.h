#pragma once

#include "foundation/geometry.h"

#include <cstdint>

// The drawing device seen by the model: elements draw themselves through these primitives, and
// the Qt canvas, the plotters and the test recorder implement them. Coordinates are drawing
// coordinates; the device maps them to its surface.

// 0 draws normally, 1 erases what mode 0 drew, 2 draws an echo (rubber band).
using T_drawmode = int;

// The attribute bytes an element hands to the device before it draws.
struct C_pen_record
{
    uint8_t colour = 0;
    uint8_t lineType = 0;
    uint8_t pen = 0;
    uint8_t layer = 0;
};

class C_display
{
public:
    virtual ~C_display();

    virtual void setColor(const C_pen_record &pen, T_drawmode mode);
    virtual void moveTo(const C_point &p);
    virtual void lineTo(const C_point &p);
    // Hands what was drawn so far to the device.
    virtual void flush();
    // Shows the current state of the surface at once.
    virtual void repaint();
};
