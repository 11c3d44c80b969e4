#pragma once

#include "foundation/handler.h"

#include "devices/display.h"

class C_geometric;

// Handler steps that show the user what the state's input check picked, ask a confirmation or
// hand the picked element on. The flash steps leave the element list as it is, so the next step
// still receives the picked elements; every step goes on to the first next state.

// The element is drawn highlighted for a second on the canvas (nothing without a canvas).
void flashOnCanvas(C_geometric *element);

// The element drawn on the display in the mode; a circle or ellipse with centre lines as its curve
// alone, so that its centre lines stay as they are.
void drawCurve(C_geometric *element, C_display *display, T_drawmode mode);

// The first element of the list is drawn highlighted for a second; a list that starts with null
// or the no-element marker shows nothing.
class A_flash_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As A_flash_element; when the list starts with no element and the collected value is set (the
// snap input found a crossing of elements drawn at different scales), message 1029 warns and the
// value is cleared.
class A_flash_or_warn : public A_handler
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

// As A_flash_elements, then each element is erased from the canvas: a circle or ellipse with
// centre lines as its curve alone, so that its centre lines stay on the screen.
class A_flash_and_erase : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element is taken from the list; a copy of it becomes the pattern element of the
// second hatch kind (the pattern before is deleted) and is flashed.
class A_take_pattern : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked element is taken from the list and flashed; when question 707 is answered yes it
// releases its parts, leaves the selection and the drawing and is deleted for good: it cannot be
// restored.
class A_confirm_delete : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
