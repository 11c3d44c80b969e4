#pragma once

#include "controller/asm_data.h"
#include "foundation/geometry.h"
#include "foundation/handler.h"

// The steps of the ellipse command and of the circle and arc commands in the axonometric mode:
// they take the points the command has collected, put the new ellipses and elliptic arcs into the
// current drawing (drawn at once on the canvas) and answer 0 or 1 for the next state. Point 0 is
// the latest collected point. Nothing here records undo. An ellipse of the axonometric mode shows
// a circle of the current plane: its axis runs in the plane's direction and its half axes are
// those of the plane's image of a circle.

// After the centre (point 0): in a rotated coordinate system the axis point is the point one unit
// from the centre along the rotated axis nearest to the right; it is pushed and the step answers
// 1, so the command does not ask for it. Answers 0 otherwise.
class A_store_ellipse_axis_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The ellipse of the three inputs of the ellipse commands: centre point 2, axis point 1 and
// point 0, which holds the two typed half axes (x = a, y = b, in drawing units times the drawing
// scale) when the collected input counts a typed pair, else is the corner of the ellipse's
// bounding rectangle in the axis frame. The count is set back. An element type of the ellipse
// family with the constructors of both ways.
template <class Ellipse> Ellipse *ellipseFromInputs(C_asm_data *data)
{
    const C_point &centre = *data->getPoint(2), &axisPoint = *data->getPoint(1),
                  &third = *data->getPoint(0);
    const bool typed = (data->getTypedValues() & 1) != 0;
    data->clearTypedValues();
    if (typed)
        return new Ellipse(centre, axisPoint, third.x, third.y);
    return new Ellipse(centre, axisPoint, third);
}

// The full ellipse of the inputs (ellipseFromInputs), its first half axis the larger one: when a
// is the smaller, the two are exchanged and the axis turned by a right angle. A corner point on
// the centre draws nothing (message 292, answer 1).
class A_create_ellipse : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The full ellipse with centre lines of the inputs (ellipseFromInputs), as given: a corner on the
// centre makes one with half axes 0.
class A_create_axis_ellipse : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The plane's circle about point 1 through point 0; a point on the centre draws nothing (message
// 292, answer 1).
class A_create_plane_circle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The plane's circle through the points 2, 1 and 0, found in the plane's coordinates. Two
// coinciding points draw nothing (message 292, answer 1), points on one line neither (message
// 153, answer 0).
class A_create_plane_circle_three_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The plane's arc about point 2 through the start point 1, counter-clockwise to the direction of
// point 0. An end on the start, or a start on the centre, draws nothing (message 292, answer 1).
class A_create_plane_arc : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The plane's arc from point 2 through point 1 to point 0, its centre found in the plane's
// coordinates. Two coinciding points draw nothing (message 292, answer 1), points on one line
// neither (message 153, answer 0).
class A_create_plane_arc_three_points : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
