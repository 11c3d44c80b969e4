#pragma once

#include "foundation/handler.h"

// The checks that run after the first picks of a dimensioning command and decide whether it may
// go on: answer 0 lets the automaton go on, answer 1 takes its next state on 1 (a restart, or the
// question for a second point).

class C_geometric;

// The element-list entry at index (0 the first) as it stands, the no-element marker included;
// the marker also past the end.
C_geometric *listedEntry(C_asm_data *data, int index);
// The same, null for the no-element marker.
C_geometric *listedElement(C_asm_data *data, int index);

// The scales of the first two element-list entries agree: two elements when they are one
// element or their scales are near one, a single element with the drawing scale, two points
// without elements always. Disagreement shows message 199 and answers false. Agreement after a
// point taken without an element warns once with message 959 beside the prompt (when the
// settings want it), and the next dimension made then keeps its own warning back.
bool referenceScalesAgree(C_asm_data *data);
// Only the scales of that check, without messages.
bool listedScalesAgree(C_asm_data *data);

// Chain and baseline, after the second point: the scale agreement.
class A_check_reference_scales : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A single linear dimension, after the second point: an intersection of elements of different
// scales warns (message 1029, the value cleared); an arc-length style is refused (message 647);
// then the scale agreement.
class A_check_linear_dimension_start : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Continuing a baseline group: the picked dimension must be at the drawing scale, else message
// 199 and back to the pick.
class A_check_element_scale : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The three-point commands, after the first point, by the style's horizontal, vertical and
// arc-length bits: horizontal or vertical pushes the first point again to serve as the second
// and answers 0; an arc-length style shows message 647; every other style answers 1.
class A_check_three_point_style : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Two picked lines must meet (the second entry is the first line, the first entry the second,
// the latest point chooses the vertex): parallel lines (message 191) and an arc-length style
// (message 647) clear the input and answer 1.
class A_check_lines_intersect : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
