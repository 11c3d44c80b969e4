#pragma once

#include "foundation/handler.h"

class C_system_function_registry;

// The steps that transform the whole selection. Each stores its transformation as the current
// one and records itself as the undoable step once it is done; elements on layers that are not
// editable stay as they are. All answer 0.

// selectionBox becomes the union of the boxes of the selection (unchanged when it is empty).
class A_selection_box : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Answers 1 after message 479 when the two latest points coincide, else 0.
class A_points_differ : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection carried from point 2 to point 1 and turned towards point 0; the input data is
// left holding the target, from which the next move starts.
class A_move_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As the move, on copies: the copies become the selection.
class A_copy_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection turned about point 2 from the direction of point 1 to that of the end point;
// the centre and the turned start point are pushed, so that the next end point turns on from
// there. A turn of 0 shows message 219 and changes nothing.
class A_rotate_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Rows of copies of the selection from point 1 to point 0, each copy turned by the angle asked;
// the sources stay selected.
class A_multi_copy_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Mirrored copies of the selection about the first picked line become the selection.
class A_mirror_copy_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection mirrored in place about the first picked line; dependants follow.
class A_mirror_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection mapped into the current axonometric plane about point 1 and carried to point
// 0: each element on an editable layer is replaced by its image, which becomes selected; the
// others leave the selection. The image of point 1 is pushed. The step is not undoable: the
// undo record forgets the replaced elements.
class A_axo_project_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As A_axo_project_selection, out of the plane.
class A_axo_unproject_selection : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The selection brought to the drawing scale of the command's start, about point 0, after a
// yes to message 403. No undo step.
class A_rescale_selection : public A_handler
{
public:
    A_rescale_selection();
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    double keptScale;
};

// The selection scaled about the first point of the command by the picked element's scale over
// the drawing scale of the command's start, after a yes to message 408. No undo step.
class A_adopt_scale_selection : public A_handler
{
public:
    A_adopt_scale_selection();
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    double keptScale;
};

// Before the selection is copied: when a window selection opened groups to take their members
// and the settings ask for the warning, a message box (967 and 975) says that the members are
// copied, not their groups.
void warnOfOpenedGroups();

// Function 100 applies the current transformation once more to the whole selection, a step the
// undo takes back. Before any transformation it does nothing.
void registerTransformSelection(C_system_function_registry &registry);
