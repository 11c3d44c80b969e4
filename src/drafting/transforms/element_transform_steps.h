#pragma once

#include "foundation/handler.h"

// The steps that transform one picked element. They store the same current transformations as
// the steps on the selection and record themselves as the undoable step. After a change the
// element, or its newest copy, stays the picked element, so that the command goes on with it.
// "First" is the element at the front of the picked list; "last" is the last of all picked
// elements, the list emptied.

// The last element carried from point 2 to point 1 and turned towards point 0; the target is
// pushed. A fillet stays where it is. Answers 0.
class A_move_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As the move, on a copy of the last element, which becomes the picked element. Answers 0.
class A_copy_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// count copies of the first element from point 1 to point 0, each made from the one before and
// turned by the angle asked. Answers 1 without an element, else 0.
class A_multi_copy_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first element turned about point 2 from the direction of point 1 to that of the end point;
// the centre and the turned start point are pushed. A turn of 0 shows message 219 and answers 0;
// without an element, or on a locked layer, the answer is 1.
class A_rotate_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// A copy of the first element mirrored about the second (a line), which becomes the picked
// element. The same element twice shows message 217 and answers 0; one missing answers 1.
class A_mirror_copy_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As the mirrored copy, but the element itself is mirrored, on an editable layer only, and its
// dependants follow.
class A_mirror_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The last element mapped into the current axonometric plane about point 1 and carried to
// point 0: on an editable layer it is replaced by its image, which becomes the picked element.
// The image of point 1 is pushed. Not undoable. Answers 0.
class A_axo_project_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// As A_axo_project_element, out of the plane.
class A_axo_unproject_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The first element, on an editable layer, brought to the drawing scale of the command's start
// about point 0, after a yes to message 402. No undo step. Answers 0.
class A_rescale_element : public A_handler
{
public:
    A_rescale_element();
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    double keptScale;
};

// The first element, on an editable layer, scaled about the point given before the second
// element was picked, by the second one's scale over the drawing scale of the command's start,
// after a yes to message 406. No undo step. Answers 0.
class A_adopt_scale_element : public A_handler
{
public:
    A_adopt_scale_element();
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;

private:
    double keptScale;
};

// Looks at the first element without taking it: a dimension bound to its elements shows message
// 504, empties the input data and answers 1; anything else is flashed and answers 0.
class A_check_free_dimension : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The current transformation applied once more to the picked element, by its kind: in place
// (move, rotation, mirror), as one copy or as a row of copies, which become the picked element
// (a row leaves the list as it is). Before any transformation it does nothing and answers 0;
// rotations and rows answer 1 without an element, mirrors too.
class A_repeat_transform : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
