#pragma once

#include "foundation/handler.h"

// The steps that name a picked group, hatch, filled area or parts-list entry, set its tag "ST"
// or its strand length by hand. Each flashes the element and asks for the text with the current
// one as the default; a cancelled or empty answer changes nothing, an answer of more than 50
// characters is refused with a message that gives the limit. Nothing picked: message 791. All
// answer 0.

// The element's name (question 797, refusal 792).
class A_rename_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The tag "ST" (question 799, refusal 800). The tag holds the answer after the prefix "1 1 ";
// the default is the stored value without its prefix, so that confirming it keeps the tag as
// it was.
class A_set_st_tag : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The strand length: "ST.B_LAENGE" (question 927) when the element has one, a bend's, else
// "ST.LAENGE" (question 926), made when the element has none; the answer is stored as it stands
// (refusal 800).
class A_edit_strand_length : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
