/*
 * Deletes picked elements, or swaps one for a list of pieces. Both handlers run deletePicked and
 * differ only in the layer test, and each removal goes through eraseElement, so the drawing and
 * the fit table stay in step.
 */
#include "inputs/element_deletion.h"

#include "inputs/kept_element.h"
#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/group.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "settings/messages.h"

namespace {

constexpr int messageLayerLocked = 23;

// The drawn fit table is not deleted: the answer is then 1.
short deletePicked(C_asm_data *data, bool onlyEditable)
{
    currentDatabase()->clearTmpList();
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return 0;
    // Tested before the layer, so the fit table answers 1 even when its layer is not editable.
    if (element == fitTable().getGraphic())
        return 1;
    if (onlyEditable && !element->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return 0;
    }
    eraseElement(element);
    return 0;
}

} // namespace

void eraseElement(C_geometric *element)
{
    currentDatabase()->eraseShown(element);
    if (element->type() == CDIMENSION::typeCode)
        fitTable().removeDimension(static_cast<CDIMENSION *>(element));
}

void putInGroup(C_geometric *element, C_group *group)
{
    element->link(group);
    currentDatabase()->pushRecent(element);
    drawOnCanvas(element);
}

void replaceElementByPieces(C_geometric *element, C_element_list &pieces)
{
    // Read before the erase, while the element still belongs to the drawing.
    C_group *group = element->getGroup();
    eraseElement(element);
    // Taking pieces until null empties the list; with an empty list the element is simply deleted.
    while (C_geometric *piece = pieces.get())
        putInGroup(piece, group);
}

short A_delete_element::DoIt(C_asm_data *data, C_point, int)
{
    return deletePicked(data, false);
}

short A_delete_editable::DoIt(C_asm_data *data, C_point, int)
{
    return deletePicked(data, true);
}
