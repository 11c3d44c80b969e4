/*
 * Holds one box shared by the whole program, replaced only once the entire selection has been
 * walked.
 */
#include "inputs/selection_box.h"

#include "database/database.h"

C_box &selectionBox()
{
    static C_box box;
    return box;
}

void updateSelectionBox()
{
    C_database *drawing = currentDatabase();
    if (!drawing)
        return;
    C_tlist_iterator<C_geometric> walk(drawing->getTmpList());
    C_geometric *element = walk.next();
    if (!element)
        return;
    // Starting from this default box would stretch the union to the origin.
    C_box united;
    element->getBox(united);
    while ((element = walk.next())) {
        C_box box;
        element->getBox(box);
        united = united.unite(box);
    }
    selectionBox() = united;
}
