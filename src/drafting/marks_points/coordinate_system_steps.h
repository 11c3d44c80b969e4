#pragma once

#include "foundation/handler.h"

// The steps that move the origins of the drawing and of its grid and that turn the coordinate
// system or the dimension direction after an element. A direction taken from an element is
// brought into [-pi/2, pi/2] by half turns, so that a line gives the same direction whichever
// way it was drawn; both ends of that range belong to it.

// The drawing's zero point moves to point 0, its marker with it; the latest point of relative
// entry becomes the new zero point itself, and the canvas is drawn anew. Answers 0.
class A_drawing_origin : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The grid's origin moves to point 0; a shown grid is drawn again there. Answers 0.
class A_grid_origin : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element flashes. A line or construction line turns the coordinate system to its
// direction from start to end. An arc or fillet turns it to its tangent at the end nearer to
// point 0 (the end point when both are as near); a full circle has no end and changes nothing.
// The rotation is switched on. Answers 0; any other element: message 166, answers 1.
class A_rotation_from_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A picked line or construction line flashes and its direction becomes the angle of the
// dimension style, whose direction mode becomes 32 (dimensions along that angle). Answers 0;
// any other element: message 166, answers 1.
class A_angle_from_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
