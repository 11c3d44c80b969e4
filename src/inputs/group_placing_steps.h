#pragma once

#include "foundation/handler.h"

// The steps that place the group a file or clipboard command has loaded for placing (the
// store's placement copy, owned by the file commands). The group lies in its own coordinates
// with its reference point at the origin. A placement never inserts the group itself: each
// inserts a new copy, so the same group can be placed again and again. No step records undo.

class C_geometric;

// A copy of the source (the placement copy or another prototype) goes into the current drawing,
// turned about its zero point toward point 0 (unturned when point 0 is the insertion point) and
// moved to the insertion point, and is drawn. The collected input then holds only the insertion
// point. Needs a current drawing.
C_geometric *placeTurnedCopy(C_geometric &source, C_asm_data *data, C_point insertion);

// The group goes to the write layer of the settings. Answers 0.
class A_group_to_write_layer : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The group keeps only its members on editable layers; with none left there is no group to
// place. While every layer is unlocked it keeps them all. Answers 0.
class A_filter_pending_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The placing steps: a copy of the group goes into the drawing, turned about its reference point
// toward point 0 (unturned when point 0 is the insertion point) and moved to the insertion
// point, and is drawn. The collected input then holds only the insertion point. Without a group
// message 249 is shown and the step answers 1.

// Inserts at point 1, or at point 0 when only one point is stacked; the copy is appended to the
// element list. Answers 0.
class A_place_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Inserts at point 1; the copy is appended to the element list. Answers 0.
class A_place_group_at : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As A_place_group, then the inserted copy is dissolved: its members stand as loose elements of
// the group that received it, and the element list stays empty. Answers 0.
class A_place_group_members : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
