#pragma once

#include "foundation/handler.h"

// The steps that place one element at the latest collected point (point 0), and the steps that
// only answer, for commands that collect input without creating anything. Every new element goes
// into the current drawing and is drawn at once; nothing records undo.

// An unnamed point marker (kind 0, size 0). Answers 0.
class A_create_point_marker : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The point marker named "pos_filename", which marks where the drawing's file name belongs; on
// the settings' text layer when one is set, else where its constructor put it. Answers 0.
class A_create_text_point_marker : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A text of the current text style, turned by the coordinate rotation while it is on and
// centred on the point with centred placement. Answers 0.
class A_create_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// These do nothing with the input; they answer 0, 1 and 1.
class A_answer_zero : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

class A_answer_one : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

class A_answer_one_again : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
