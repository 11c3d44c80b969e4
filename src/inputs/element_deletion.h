#pragma once

#include "database/geometric.h"
#include "foundation/handler.h"

class C_group;

// Taking elements out of the drawing, as every family's delete and replace steps do. What leaves
// the drawing goes into its ring of erased elements.

// The element leaves the screen, where what lay under it is drawn again, and the drawing; the
// ring of erased elements keeps it. A dimension leaves the fit table too.
void eraseElement(C_geometric *element);
// A new element goes into the group of the element it replaces, as a recent insertion.
void putInGroup(C_geometric *element, C_group *group);
// The element leaves the drawing for the pieces, which take its place in its group. The list is
// left empty.
void replaceElementByPieces(C_geometric *element, C_element_list &pieces);

// Empties the selection and deletes the picked element; a deleted dimension leaves the fit table.
// Answers 0, and 1 without deleting for the drawn fit table.
class A_delete_element : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Empties the selection and deletes the picked element when it lies on an editable layer, else
// shows message 23. Answers as A_delete_element.
class A_delete_editable : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
