#pragma once

#include "controller/automaton.h"
#include "foundation/handler.h"
#include "foundation/system_function.h"

class C_message;
class C_system_function_registry;

// The steps of the sheet-metal commands. Each works on the current blank; without one it shows
// message 903 and answers 1. A picked line or arc becomes a piece of the blank and is shown
// marked; any other element gives no piece and the step answers 0. The end marker of the right
// button ends the input.

// The prompt `number` of a strip, followed by what the development will work with: the strip
// kind and the sheet thickness, "  [Streifen maximal, 2 mm]", or "keine Dicke gewählt" while
// the thickness is 0.
C_message *stripPrompt(int number);

// The first piece of a chain: the end marker answers 1, else the piece starts the chain. 0.
class A_blech_first : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The next piece of the chain, which must continue it (else message 574, the piece dropped). A
// full circle continues it with the half circle on the side of the pick point. The end marker
// develops a blank that runs at the end (not the tray, which ends on its cuts) and answers 1;
// a development that failed (its message shown) answers 2, which starts the command again.
class A_blech_next : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The tray area: the closed contour through the picked element. Its elements go into a contour
// database of the blank, where the cuts are picked, and become the area list, chained. A new
// area replaces the earlier area together with its cuts. A failed search shows its message.
// Answers 0.
class A_blech_area : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The start of the first cut, an element of the area: its piece takes the area's direction and
// enters the cut list. The end marker answers 1.
class A_blech_cut_start : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A cut is finished: its chain moves into the cut list. The end marker develops a blank that
// runs at the end and answers 1 (2 when the development failed); a picked area element starts
// the next cut after a separator.
class A_blech_cut_next : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The correction: the origin (the latest point) becomes the start point, the lines and arcs of
// the window the area list. Answers 0.
class A_blech_window : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A line, arc, circle with axes or fillet of the blank's contour database; the cursor is pushed
// first. The right button ends the input with the end marker, whatever lies under the cursor.
// Without a blank or its contour database any other event is refused.
class C_pick_blank_curve : public C_asm_check
{
public:
    short check(C_asm_data *data, C_point *cursor, short code) override;
};

// System function 105, the sheet-metal blank. 0 starts a new blank with the command of the
// sheet-metal mode (221 strip, 222 tray, 224 correction); 3 the same for a blank that is
// developed when its input ends (225, 226, 227). 1 develops the current blank (message 902
// without one) without reading the result back; 2 reads the last result back and places it
// (command 223); 4 gives up the blank. Starting a blank gives up the one before. Answers 0.
// The blank lives no longer than the function: it goes with the controller.
class D_sheet_metal_link : public C_system_function
{
public:
    using C_system_function::C_system_function;
    ~D_sheet_metal_link() override;
    int execute(int code, const char *text) override;

private:
    void startCommand(int command) const;
};

void registerSheetMetalLink(C_system_function_registry &registry);
