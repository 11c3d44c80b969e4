#pragma once

#include "foundation/handler.h"

// The steps that make linear dimensions from snapped points: a single dimension, a baseline
// group whose dimensions all start at one reference point, and a chain in which each dimension
// starts where the one before ended. Each reads the points (point 0 the latest) and the element
// list its automaton collected, inserts the new dimension into the current drawing and draws it,
// and leaves the input its next state expects. The first dimension of a group or chain stays the
// first element-list entry for the whole run, so that every later one relates to it.

// Points 2 and 1 measured, the dimension line through point 0; the elements of the two points.
class A_create_element_linear_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first dimension of a baseline group: point 2 the reference point, point 1 the measured
// point, the line through point 0. Its text stands at the end of the measured point's extension
// line. The input then holds the reference point, the line position and the dimension.
class A_create_baseline_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// One more dimension of the baseline group of the first listed dimension, to the latest point.
// The group's first dimension always measures the farthest point on its side: a point beyond it
// takes its place, and its old end becomes the new dimension's. A point across the reference
// point is recorded as the group's farthest point there.
class A_append_baseline_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first dimension of a chain with its text centred. A text wider than the dimension sends
// the command to the question for the text position (answer 1), nothing made yet.
class A_create_chain_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first dimension of a chain with its text at the latest point.
class A_place_first_chain_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The next dimension of the chain to the latest point, its text centred; a text too wide asks
// for its position (answer 1).
class A_append_chain_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The next dimension of the chain with its text at the latest point.
class A_place_chain_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// When the chain command ends: the chain's last dimension, while it is still in the drawing, is
// marked as the end of its chain and drawn again.
class A_end_dimension_chain : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
