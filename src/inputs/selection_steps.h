#pragma once

#include "foundation/handler.h"

// The steps that change which elements are selected (the selection list of the current drawing,
// whose elements are marked and drawn in the list colour) and which group an element belongs to.
// Every step answers 0.

// The picked elements join the selection: each is flashed, marked and drawn again. An element
// that is selected already is only flashed; no element is selected twice. The element list ends
// empty.
class A_add_to_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked elements are flashed; those that are selected are unmarked, drawn again and leave
// the selection. The element list ends empty.
class A_remove_from_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Linking into a group: the element moved leaves its present group and becomes the newest
// member of the target group, whose box grows. Nothing is drawn. Message 257 and nothing changes
// when there is no target group, or when an element to move is the target group or holds it
// (the group tree would run in a circle).

// Every selected element goes into the group of the element (of the point sources, members of
// groups included) nearest to the latest point.
class A_selection_to_group_at : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Every selected element goes into the first picked element, which must be a group.
class A_selection_to_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first picked element goes into the group of the element nearest to the latest point, as
// A_selection_to_group_at finds it. Without a picked element message 257.
class A_element_to_group_at : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first picked element goes into the second one, which must be a group.
class A_element_to_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection is emptied; then every element on the layer of the picked element that the
// window selection of the settings' kind finds over the whole drawing, among the members of the
// hot group, joins it, when its layer is editable.
class A_select_layer_elements : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
