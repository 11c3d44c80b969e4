#pragma once

#include "foundation/handler.h"

// The offset copies of a picked element. Splines have none, and neither has an element for
// which the offset does not exist (an arc offset inwards by its radius or more, a side point
// on the element itself): message 289 says so and the step answers 1.

// The picked element's copy at the settings' offset distance, on the cursor's side. The command
// stays in its state, so every further pick makes another copy; answers 0.
class A_parallel : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The copy of the element picked before through point 0. The element stays picked for the next
// point; the offset distance setting is used for the copy and then set back. Answers 0.
class A_parallel_through_point : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
