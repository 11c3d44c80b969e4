#pragma once

#include "foundation/handler.h"
#include "foundation/strings.h"

#include <memory>

class C_system_function_registry;
class C_var_text;

// The steps of the labelled-symbol commands: placing copies of the prepared symbol, moving a
// label, editing it and erasing a symbol. None of them records undo.
//
// Placing a symbol whose code asks for a label, and showing a picked label for its move, make
// the label's style the settings' current text style, so that the text box at the cursor has the
// label's size; the move puts the style that was current before back.

// The labelled symbol that function 96 prepared from a symbol file; null before the first.
C_var_text *varTextPrototype();
void setVarTextPrototype(std::unique_ptr<C_var_text> prototype);

// The settings' text style as it was before a label took its place: a second save before the
// restore keeps the first. The commands that save it restore it when they end, also when they
// are left before their label is placed.
void saveTextStyle();
void restoreTextStyle();

// A copy of the prototype goes into the drawing at point 1, turned toward point 0 (unturned when
// the two are equal), and is drawn. Codes 0, 1, 2 and 6 ask for its label (message 748): given,
// the label takes the dimension-text style with the dimension font and becomes the current text
// style; cancelled, the copy stays without a label and the step answers 1. Codes 3, 4 and 5 ask
// nothing. Then the collected input holds point 1 and the copy, answer 0. No prototype, or a code
// above 6: answer 1.
class A_place_var_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked symbol flashes; its label as shown (with the value by the display mode) is drawn
// erased, and the label's style becomes the current text style. Answers 0.
class A_preview_var_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked symbol's label moves to point 0, turned by the coordinate rotation while it is on;
// the symbol is drawn and the text style from before the label's comes back. Answers 0.
class A_move_var_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked symbol's label is asked anew (message 748, the present label as default); a symbol
// without a label first takes the dimension-text style at its position. Cancelled: answer 1,
// else 0.
class A_edit_var_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Picking alone: answers 0.
class A_keep_var_text : public A_handler
{
public:
    short DoIt(C_asm_data *, C_point, int) override { return 0; }
};

// Function 96 loads the symbol file named by the text (with the settings' symbol factor) as the
// prototype, its code saying whether placing asks for a label, and starts command 177 (codes 3,
// 4, 5) or 178 (the others); message 749 when the file cannot be loaded. Function 97 sets the
// labels' display mode to the code.
void registerVarTextFunctions(C_system_function_registry &registry);
