#include "inputs/selection_steps.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "inputs/selection_checks.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "settings/messages.h"

#include <vector>

namespace {

inline constexpr int messageNoGroup = 257;

bool isSelected(C_database &database, const C_geometric *element)
{
    C_tlist_iterator<C_geometric> selected(database.getTmpList());
    while (C_geometric *listed = selected.next())
        if (listed == element)
            return true;
    return false;
}

// Marks the element as selected and draws it so.
void markSelected(C_geometric *element)
{
    element->putInList();
    drawOnCanvas(element);
}

void markAllSelected(const C_element_list &list)
{
    C_tlist_iterator<C_geometric> elements(list);
    while (C_geometric *element = elements.next())
        markSelected(element);
}

} // namespace

short A_add_to_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    C_element_list &picked = *data->getElementList();
    if (!database || picked.isEmpty())
        return 0;
    C_element_list &selection = database->getTmpList();
    if (selection.isEmpty()) {
        flashElements(picked);
        markAllSelected(picked);
        selection.take(picked);
    } else if (picked.count() == 1) {
        C_geometric *element = picked.get();
        flashOnCanvas(element);
        if (!isSelected(*database, element)) {
            selection.insert(element);
            markSelected(element);
        }
    } else {
        flashElements(picked);
        markAllSelected(picked);
        selection.merge(picked, compareElementEntries);
    }
    return 0;
}

short A_remove_from_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    C_element_list &picked = *data->getElementList();
    if (!database)
        return 0;
    flashElements(picked);
    C_element_list leaving;
    while (C_geometric *element = picked.get()) {
        leaving.append(element);
        if (isSelected(*database, element)) {
            element->putOutList();
            drawOnCanvas(element);
        }
    }
    database->removeFromTmpList(leaving);
    leaving.clear();
    return 0;
}

// Linking into a group.

namespace {

C_group *asGroup(C_geometric *element)
{
    return element && element->type() == C_group::typeCode ? static_cast<C_group *>(element)
                                                           : nullptr;
}

// Whether the element is the group or one of the groups that hold it.
bool holdsGroup(const C_geometric *element, C_geometric *group)
{
    for (C_geometric *g = group; g; g = g->isLinked() ? g->getGroup() : nullptr)
        if (g == element)
            return true;
    return false;
}

// The group of the element of the point sources nearest to the point, members of groups
// included; null when there is no such element or it belongs to no group.
C_group *groupAt(const C_point &p)
{
    C_database *database = currentDatabase();
    if (!database)
        return nullptr;
    C_geometric *found = database->pick(p, allDepths, database->getRootGroup(),
                                        typeSetPointSources);
    return found && found->isLinked() ? found->getGroup() : nullptr;
}

// Each element leaves its group and becomes the newest member of the group; message 257 and
// nothing moves when there is no group or an element would come to hold its own group.
void linkIntoGroup(const std::vector<C_geometric *> &elements, C_group *group)
{
    bool refused = !group;
    for (C_geometric *element : elements)
        refused = refused || holdsGroup(element, group);
    if (refused) {
        C_message(messageNoGroup).show();
        return;
    }
    for (C_geometric *element : elements) {
        if (element->isLinked())
            element->unlink();
        element->link(group);
    }
}

std::vector<C_geometric *> selectedElements()
{
    C_database *database = currentDatabase();
    return database ? elementsOf(database->getTmpList()) : std::vector<C_geometric *>{};
}

// The first (index 0) or second picked element; null when there are fewer.
C_geometric *pickedElement(C_asm_data *data, int index)
{
    std::vector<C_geometric *> picked = elementsOf(*data->getElementList());
    return index < static_cast<int>(picked.size()) && isElement(picked[index]) ? picked[index]
                                                                               : nullptr;
}

// The first picked element goes into the group; without one message 257.
void linkPickedElement(C_asm_data *data, C_group *group)
{
    if (C_geometric *element = pickedElement(data, 0))
        linkIntoGroup({element}, group);
    else
        C_message(messageNoGroup).show();
}

} // namespace

short A_selection_to_group_at::DoIt(C_asm_data *data, C_point, int)
{
    linkIntoGroup(selectedElements(), groupAt(*data->getPoint(0)));
    return 0;
}

short A_selection_to_group::DoIt(C_asm_data *data, C_point, int)
{
    linkIntoGroup(selectedElements(), asGroup(pickedElement(data, 0)));
    return 0;
}

short A_element_to_group_at::DoIt(C_asm_data *data, C_point, int)
{
    linkPickedElement(data, groupAt(*data->getPoint(0)));
    return 0;
}

short A_element_to_group::DoIt(C_asm_data *data, C_point, int)
{
    linkPickedElement(data, asGroup(pickedElement(data, 1)));
    return 0;
}

short A_select_layer_elements::DoIt(C_asm_data *data, C_point, int)
{
    C_database *database = currentDatabase();
    C_geometric *picked = pickedElement(data, 0);
    if (!database || !picked)
        return 0;
    const int layer = picked->getLayer();
    database->clearTmpList();
    C_element_list found;
    database->selectByWindow(database->getRootGroup()->getStoredBox(), found, 0,
                             database->getHotGroup(), typeSetAll);
    std::vector<C_geometric *> onLayer;
    while (C_geometric *element = found.get())
        if (element->getLayer() == layer && element->isOnEditableLayer())
            onLayer.push_back(element);
    database->addToTmpList(onLayer);
    return 0;
}
