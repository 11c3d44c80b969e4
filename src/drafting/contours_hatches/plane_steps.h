#pragma once

#include "foundation/handler.h"

// The handler steps of the filled-area commands. A filled area placed in a group is linked and
// then made the start of the group's ring, so that the group's walk draws it first, beneath the
// other members. None of the steps records an undo step.

// A filled area from the selected elements (copies of those that belong to a group) into the
// picked group. Answers 719 for an empty selection, 720 when no area results, else 0.
class A_plane_from_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A filled area from the closed contour through the element at the latest point, found inside
// the picked group. Answers 79 when nothing lies there, 720 for a text or when no area results,
// else 0; a failed search shows its message.
class A_plane_from_point_contour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element becomes the newest member of its group, drawn last. Answers 77 without one.
class A_plane_to_front : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The two picked elements exchange their places in their common group. Answers 77 when one is
// missing, 716 when their groups differ, else 0.
class A_plane_swap_order : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Steps the fill colour of the picked filled area as the hatch colour steps. Answers 723 for
// anything but a filled area.
class A_plane_cycle_colour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element moves into the hot group, first in its walk. Answers 77 without one.
class A_plane_to_hot_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element leaves the screen and the drawing. Answers 77 without one.
class A_plane_delete : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
