#pragma once

#include "foundation/handler.h"

// The steps of the command that draws a circle touching three picked lines or circles.

// Solves for the three picked elements (taken off the element list, first picked first) and
// offers the solutions in the settings' candidate list: the first one chosen is shown (answer 0).
// Elements the construction refuses outright show message 815 and answer 0 with nothing shown;
// no solution at all shows message 815 and answers 1.
class A_circle_tangent_3 : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Event 1003 shows the next candidate (answer 1); 1001 and 1002 put a copy of the shown one into
// the drawing, delete every candidate and answer 0; with none shown they only answer 0.
class A_choose_tangent_circle : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
