#pragma once

#include "foundation/handler.h"

// Handler steps that only show the user what the state's input check picked. Both leave the
// element list as it is, so the next step still receives the picked elements, and go on to the
// first next state.

// The first element of the list is drawn highlighted for a second; a list that starts with null
// or the no-element marker shows nothing.
class A_flash_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Every element of the list is drawn highlighted for half a second, all together; null entries
// and no-element markers are passed over.
class A_flash_elements : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
