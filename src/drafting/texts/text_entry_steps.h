#pragma once

#include "foundation/handler.h"
#include "foundation/strings.h"


// The steps that type, edit, copy and paste the content of texts and field texts. None of them
// records undo.

// The text a user copied last (command 151), empty at start; pasting (152) writes it into texts.
C_string &rememberedText();

// A CR followed by an LF or by another CR is removed, in one scan from the start that goes on
// after the character moved into the removed one's place.
C_string withoutCarriageReturns(const C_string &text);

// A new text at the latest point: its start point lies half a character gap right of the point
// and half a line gap below it, in the current style turned by the coordinate rotation while it
// is on. The text is typed in the text dialog titled "Text" or, as the settings choose, on the
// canvas key by key until Escape; there Return starts the next line below and the text's
// position becomes the start of its last line. An empty or cancelled text inserts nothing.
// Answers 0.
class A_text_input : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked text's content, edited in the text dialog titled "Edit" or, as the settings choose,
// in the external editor on a temporary file of this user. A content of nothing or of line ends
// only deletes the text; else the text keeps the upper left corner of its box (its box centre
// with centred placement). Something else picked: message 151, answer 1; else answers 0.
class A_edit_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked text's content becomes the remembered text, and the text flashes. Answers 0.
class A_copy_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked text's content becomes the remembered text; the text is drawn anew. Answers 0.
class A_paste_text : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
