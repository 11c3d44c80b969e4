#pragma once

#include "foundation/handler.h"

// The steps of the numbered marks: coordinate-table points, coordinate points and position-number
// balloons. The table-point and balloon commands take the marked place first and the label's
// place second; the button of the first point says whether an element under it is looked for.
// New marks take their numbers from the running numbers (database/mark_numbers.h), go into the
// drawing and are drawn. Every step answers 0 and shows no message.

// Remembers the button of the marked place for the step that creates the mark.
class A_remember_button : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A coordinate-table point at point 1 with its label at point 0, numbered with the next point
// number and the current table number; the next point number advances by one. A point taken on
// an arc, a circle with axes or a fillet (right button: the element under it; snap button: the
// element of the nearest point) gets the negative number.
class A_create_coord_table_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A coordinate point at point 0, numbered with the current table number.
class A_create_coord_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element leaves the screen and the drawing when it is a coordinate point; anything
// else stays.
class A_delete_coord_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A balloon with the next position number, its leader from point 1 to the balloon at point 0,
// in a circle as the settings say. It refers to the group-like element (group, hatch, filled
// area, parts-list entry) under point 1, else to the curve under it as the button picks it;
// without one it refers to nothing. The next position number advances by the step.
class A_create_posnum : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
