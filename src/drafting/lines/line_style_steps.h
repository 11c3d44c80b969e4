#pragma once

#include "foundation/handler.h"

// The picked line, arc or fillet with a patterned line type (a number above 2) is replaced by the
// pieces its line type draws, each a line or an arc of its own with the attributes the line type
// gives it, in the element's group; the replacement can be undone. Other elements, the plain line
// types 0 to 2 and a line type that cannot be read leave the element as it is. Answers 0.
class A_set_line_style : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
