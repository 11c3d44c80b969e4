#pragma once

#include "controller/automaton.h"

// The previews of the pipe commands: the pipe the next point would make, at half the nominal
// width on both sides of its centre line, made by the construction helper and drawn element by
// element in the current attributes with each element's own line type. After a line or arc the
// first point was taken on, the pipe continues it as the pipe steps do (actions/pipe_steps.h).

// A pipe run from point 0 to the cursor, or continuing the kept element to the cursor's foot on
// that run; in a rotated coordinate system a free run is bound to its right angles.
class C_pipe_run_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The cross line of the pipe's width at point 0, square to the direction toward the cursor.
class C_pipe_cross_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The bend toward the cursor: continuing the kept element from point 0, else leaving point 1 in
// the direction of point 0. A construction angle set for the bend stays for the bend itself.
class C_pipe_arc_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The next piece of a pipe chain, from point 1 round the corner at point 0 toward the cursor,
// and the run after the corner to the cursor: with a bend at the corner (element feedback) or
// with mitred walls (line feedback).
class C_pipe_element_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

class C_pipe_line_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};
