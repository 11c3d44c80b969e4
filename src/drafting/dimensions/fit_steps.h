#pragma once

#include "foundation/handler.h"

// The steps of the fit commands. A fit (an ISO tolerance class such as H7 or h6) gives a linear
// dimension the deviations of its size as tolerance texts and its name as suffix, and may enter
// it into the fit table, the group "pmt" drawn on the sheet with one row per size and fit. Each
// step works on the picked dimension (or, for the table rows, the point) and answers 0, so the
// commands wait for the next pick.

// The current fit (chosen by function 110) goes onto the picked dimension: refused with message
// 851 above a measure of 3150; a dimension with a fit of its own keeps it. The tolerance file is
// read or the ISO class taken (message 850 when neither) and the deviations of the dimension's
// size found (851 where none are given); then the deviations are written as upper and lower
// tolerance ("%6.4f"), the suffix becomes a blank and the fit name, ps bit 0x20 is cleared and
// the dimension shows its tolerances (toleranced 14) while the deviation switch of the fit table
// is on, else none. With
// the table switch on, the dimension is entered into the fit table, which is drawn at (25, 25)
// when it is not drawn yet (message 852 when its rows are full).
class A_apply_fit : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The table row at the point: the element nearest to it in the whole drawing leads to the row
// group of the table ("rows", reached from one of its texts or from its group of lines
// "row_lines"), which flashes; then every dimension entered in the row with the same measure
// and fit texts flashes. An element outside the table rows shows nothing.
class A_show_fit_row : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The drawn table row that holds the picked dimension flashes; nothing when it is in none.
class A_show_dimension_row : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked dimension loses its suffix and its tolerance texts. A fitted dimension also leaves
// the drawn fit table: the table is built again without it, or deleted when no row remains, and
// the next table starts at (25, 25) again.
class A_remove_fit : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked dimension takes the tolerance the user types: symmetric, or an upper and a lower
// deviation. A dimension with a fit keeps the fit's deviations (message 1681).
class A_give_tolerance : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked dimension shows its tolerances (toleranced 14) when its toleranced byte has neither
// bit 0x02 nor 0x04, else none (0); ps bit 0x20 is cleared either way.
class A_toggle_tolerance : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
