#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

// The steps that make the dimensions which are no plain linear ones: the dimension of one picked
// element (length, radius, diameter), the angle between two lines or of an arc, the three-point
// dimensions, the angles that drive their elements and the coordinate dimension. Each reads the
// collected input (point 0 the latest, elements from the first listed), puts the new dimension
// into the current drawing, draws it and answers 0 or 1 for the next state.

// After the pick of the element to dimension: 1 when the dimension line's position is asked
// first (a full circle under a style without horizontal or vertical bits while radii are not
// wanted for circles; an ellipse under such a style), else 0.
class A_choose_element_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The dimension of the picked element; with three points the line goes through point 1 and the
// text through point 0, else both through point 0. Answers 0.
class A_create_element_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The angle between the two picked lines (pick points 3 and 2), the text at point 0. Lines that
// do not meet make nothing and answer 1; a text on the vertex neither (message 843).
class A_create_angle_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Flashes the first pick; an arc or fillet is listed once more to stand for both legs and
// answers 1 (straight to the text position), a line answers 0 (the second line is picked).
class A_keep_picked_arc : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The angle of the arc listed twice, else the angle between the two lines as above.
class A_create_arc_angle_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The three-point dimensions after their third point: with centred dimension texts the
// dimension is made at once and the answer is 1 (the command starts over); otherwise 0 asks
// for the text position.
class A_create_three_point_linear : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
class A_create_three_point_angle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The three-point dimensions from points 3, 2 and 1 with their text at point 0. Answer 0.
class A_place_three_point_linear : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
class A_place_three_point_angle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first driving angle: vertex point 3, leg points 2 and 1, the text at point 0, the legs'
// elements listed second and third. The input then holds the vertex, the first leg's point and
// the new dimension, for the further angles of the same vertex.
class A_create_driving_angle_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A further driving angle from the first one (listed first): vertex point 2, first leg point 1,
// the new leg's point 0 with its element listed second. The input is set up again for the next.
class A_append_driving_angle_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The coordinates of the snapped point 1 (its element listed first), the text at point 0.
class A_create_coordinate_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
