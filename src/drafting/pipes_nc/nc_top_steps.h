#pragma once

#include "foundation/handler.h"

// The steps that build the NC path (devices/nctop_list.h) from the user's points and picks. Each
// piece the path takes is drawn on the canvas at once, with line widths shown; a piece that does
// not connect to the path's end point is dropped with message 574. The steps answer 0.

// The path starts at point 0: its reference and end point go there, and a start piece marks it
// (colour 2, line type 0, pen 3).
class A_nc_start_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked line or arc is flashed and appended as a cut (colour 2, line type 0, pen 3) that
// keeps the element's look for when it is taken away. A full circle becomes two half arcs from
// the path's end point, the first running through the side of the circle point 0 lies on;
// when the first is refused, the second is not tried.
class A_nc_add_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A move without cutting from the path's end point to point 0 (colour 2, line type 1, pen 3).
class A_nc_line_to_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
