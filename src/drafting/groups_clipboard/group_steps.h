#pragma once

#include "foundation/handler.h"

// The steps that choose the hot group, the group that receives new elements, and that dissolve a
// group. While the settings draw the elements outside the hot group in a colour of their own, a
// step that changes the hot group draws the drawing anew. Every step answers 0.

// The group of the element nearest to point 0, of the elements a point can be taken from at any
// depth of the drawing, becomes the hot group and flashes; the root group too, for an element at
// the top level.
class A_hot_group_at_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The group, hatch, parts-list entry or filled area among the members of the hot group nearest
// to point 0 flashes and becomes the hot group; none there: message 257.
class A_select_hot_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Picks as A_select_hot_group. A hatch or nothing there is left alone without a word; a group
// on a layer that is not editable: message 23. Else it flashes and message 87 asks; a yes takes
// it out of the selection and dissolves it: its shown members move to its parent group, the
// rest go with it, and a hot group inside it gives way to that parent.
class A_delete_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
