#pragma once

#include "foundation/handler.h"

// The steps that name a picked group, hatch, filled area or parts-list entry and set its tag
// "ST". Each flashes the element and asks for the text with the current one as the default; a
// cancelled or empty answer changes nothing, an answer of more than 50 characters is refused
// with a message that gives the limit. Nothing picked: message 791. Both answer 0.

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
