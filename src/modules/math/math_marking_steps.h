#pragma once

#include "foundation/handler.h"

// The handler steps that mark contours for the section properties (C_math_module): the marked
// groups and the reference line lie outside the drawing, drawn marked, and the module owns them.

// The contour through the picked element becomes a group "CONTOUR_-" (a hole) for the module. A
// failed search shows its message. Answers 0.
class A_mark_inner_contour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The same as a group "CONTOUR_+" (an outer contour). Answers 0.
class A_mark_outer_contour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A copy of the picked horizontal or vertical line, named "REFERENCE", joins the marks and the
// module computes with it (task "r"). Any other element restarts the command; a slanted line
// shows message 592 and restarts it. Answers 0 otherwise.
class A_mark_reference_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
