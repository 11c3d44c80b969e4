#pragma once

#include "foundation/geometry.h"
#include "foundation/handler.h"

#include <cstdint>

class CDIMENSION;

// The handler steps that change a picked dimension in place. Each takes the dimension off the
// input's element list, refuses one on a layer that cannot be edited with message 23, erases it
// on the canvas, changes it and draws it again. All answer 0, so the commands wait for the next
// pick.

// The picked dimension leaves the drawing and the fit table; the ring of erased elements keeps
// it. The first dimension of a baseline group or of driving angle dimensions goes only when the
// user confirms (question 948).
class A_delete_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked dimension takes the unit factor of the current dimension style and is measured
// again.
class A_dimension_take_scale : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The same with the style's second unit factor.
class A_dimension_take_second_scale : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Measures the two snapped points (points 1 and 0) as a linear dimension of the current style
// would and shows the value with the style's decimals (message 202); nothing is created. Points
// on elements of different scales are refused with message 199.
class A_measure_distance : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The dimension takes its current style again: the own text, tolerances and suffix go, the
// style's text switches, tolerance, decimals, frame and height come, the value text is built anew
// (which asks for the text, proposing the measured value) and placed again around its anchor.
class A_reset_dimension_style : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The dimension shows no text of its own any more: text, tolerances and suffix are cleared and
// the empty text is kept when the dimension is measured again.
class A_clear_dimension_texts : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The dimension takes the arrow type of the current dimension style.
class A_dimension_take_arrows : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The value text of the picked dimension moves to the point given (point 0), along its line, arc
// or, for a baseline dimension, as an offset from its extension line's end.
class A_move_dimension_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The dimension line of the picked dimension runs through the point given (point 0); its text is
// placed again and what depends on the dimension follows.
class A_move_dimension_line : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked dimension flashes and shows its text height, character advance, font, decimals,
// layer and arrow ends in the dimension dialog; what the user confirms is written back and the
// dimension and its dependants are drawn again. Nothing picked: answers 1.
class A_edit_dimension_dialog : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The text of the dimension placed at p, as the text move does; the move's preview shares it.
void placeMovedText(CDIMENSION &dimension, C_point p);
// The dimension line through p with the text placed again, as the line move does.
void placeMovedLine(CDIMENSION &dimension, C_point p);

// The arrow byte of a dimension as the dialog's three choice lists show it (indices from 0): the
// end form (0 arrows with the shape of the other two lists, 1 and 2 the other end forms, 3 the
// fourth, 4 and 5 the marked ends), the filling and the opening.
struct C_arrow_choice
{
    int form = 0;
    int fill = 0;
    int opening = 0;
};
C_arrow_choice arrowChoiceOf(uint8_t arrowType);
// The arrow byte the choice makes of the old one.
uint8_t arrowTypeOf(const C_arrow_choice &choice, uint8_t old);
