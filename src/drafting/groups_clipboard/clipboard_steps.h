#pragma once

#include "foundation/handler.h"

#include <memory>

class C_geometric;
class C_group;
class C_point;

// The clipboard steps. The clipboard is a small drawing file, "~CandP" in the user folder, named
// "CandP" with the part number "NONE_NR", whose origin is the base point the user gives; the
// paste commands read it back as a group to place.

// Copies of what lies inside a region become the selection; the drawing does not change. Two
// stacked points give the axis-parallel rectangle of these corners; more points give the polygon
// through them from the oldest to the newest, closed by a copy of the oldest point pushed onto
// the stack. An element wholly inside is copied whole; an element crossing the border is cut
// there and only its pieces inside are taken. A hatch is copied whole, members and all, when
// the border crosses none of its members; else it is left out and its members are taken as the
// other elements are. The copies keep their relations among themselves
// and are flashed. They are not in the drawing: the cut-out owns them until it is written to
// the clipboard or dropped. An empty region changes nothing. Answers 0.
class A_cut_paste_region : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The copies of the cut-out are written to the clipboard with point 0 as its origin, then they
// leave the selection and are deleted. An empty cut-out: message 919, answers 1. A clipboard
// that cannot be written: message 251, answers 1. Else answers 0.
class A_cut_to_clipboard : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Copies of the selected elements, their relations among themselves kept, are written to the
// clipboard with point 0 as its origin; the selection is emptied and the drawing keeps its
// elements. An empty selection: message 233, answers 1. A clipboard that cannot be written:
// message 251, answers 1. Else answers 0.
class A_copy_to_clipboard : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A copy of the picked element, its relations among its own members kept, becomes the export
// group of the file commands with point 0 as its reference point, and the file commands export
// it: the target file is chosen in the file selector (dialog 54, the kind by the output mode) or
// typed into the input line (message 225). Answers the export's result, 0 when no file was
// chosen, 1 without a picked element (message 233), without a drawing or when the typed name
// was cancelled.
class A_export_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The copies of the cut-out leave the selection and are deleted; nothing when there are none.
void dropCutout();

// Writes the group as the clipboard drawing with the base point as its origin: 0, or 1 after
// message 251 when it could not be written.
int writeClipboardDrawing(const C_point &base, C_group &group);

// A copy of the element, its relations among its own members kept: a group-like element's copy
// is the group itself, any other copy goes into a new group. The caller owns the group.
C_group *groupCopyOf(C_geometric &element);
