#pragma once

#include "foundation/system_function.h"

// The title-block functions that edit the drawing's field texts in a form: 130 in the standard
// form, 134 in the customer's form. Each shows the texts of the drawing's field texts (without
// their closing line break) in the fields of their numbers, the first date field with today's
// date, at (150, 50 below the menu strip), 1045 x 570, titled with message 1268. When the form is
// confirmed, the field texts 1 to 59 (customer's form: 1 to 69) that the drawing has take the
// texts of their fields: a backslash followed by 'n' gives a blank and a line break, and each
// field keeps the upper-left corner of its box (with centred placement its centre). A text with
// a character that a drawing cannot store is refused with a message and the form stays open. The
// drawing is redrawn, also after a cancel. A drawing without a field among those the form writes
// back gets no form: the user is asked whether the frame and title block of the sheet shall be
// put in (message 1641), and with yes the form then opens on them. Answers 0.

class D_title_block_dialog : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

class D_title_block_dialog_DXR : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};
