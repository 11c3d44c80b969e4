#pragma once

#include "foundation/handler.h"

// The handler steps that turn a closed contour into something to work with: a selection of
// contour copies, a group of the drawing, or the offset of a contour. A failed contour search
// shows its message.
//
// The copies that the contour steps put into the selection lie outside the drawing, without
// the display flag; the program holds them until a contour command starts again. A copy that
// joined the drawing meanwhile (a hatch's boundary, a group, or moved into the drawing) belongs
// to the drawing and is left alone.

// Deletes the held contour copies that never joined the drawing, after taking them out of the
// selection.
void dropContourCopies();

// The contour through the latest point (point 0) among copies of the curves, splines and texts
// inside the window of points 2 and 1; the copies of the contour go into the selection. The
// window corners are put back as the only points, so that the next point finds the next contour
// in the same window. Answers 0.
class A_contour_to_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The contour through the picked element at the latest point, or the four lines of the box of a
// picked text; the copies go into the selection. Answers 0.
class A_element_contour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The contour through the picked element at the latest point becomes a new group "3D_GROUP" of
// the drawing, selected. Answers 0.
class A_contour_to_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The offset of the contour that the selected elements form, on the side of the latest point at
// the settings' offset distance; the offset elements join the drawing and become the selection.
// Answers 1 when nothing is selected or nothing was built, else 0.
class A_offset_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The offset of the contour that the selected elements form, through the latest point: the
// distance is that of the point from the nearest selected element. The offset elements join the
// drawing; the selection and the settings' offset distance stay as they were. A selected element
// of a kind without contour shows message 161 and empties the selection. Answers 1 when nothing
// was built, else 0.
class A_offset_through_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
