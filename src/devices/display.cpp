#include "devices/display.h"

// A device that does not answer a primitive ignores it.

C_display::~C_display() = default;

void C_display::setColor(const C_pen_record &, T_drawmode) {}

void C_display::moveTo(const C_point &) {}

void C_display::lineTo(const C_point &) {}

void C_display::flush() {}

void C_display::repaint() {}
