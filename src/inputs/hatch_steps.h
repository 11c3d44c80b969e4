#pragma once

#include "foundation/handler.h"

// The handler steps that work on a picked hatch.

// Takes the picked hatch out of the selection; on an editable layer it leaves the screen and the
// drawing, else message 23. No undo step is recorded. Answers 0.
class A_delete_hatch : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Steps the colour of a picked colour-area hatch through the fill colour table: the right and
// left buttons to the previous colour, the middle button to the next, wrapping at both ends.
// Answers 723 for anything but a colour-area hatch, else 0.
class A_cycle_hatch_colour : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The colour after c in a table of n colours for the input code: 1001 and 1002 step back, 1003
// forward, both wrapping; other codes keep c.
int steppedColour(int c, int n, int inputCode);
