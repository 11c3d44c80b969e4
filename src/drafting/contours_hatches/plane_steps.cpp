/*
 * Makes filled areas from the selection or from a contour found around a point, and changes the
 * order, colour and group of elements or deletes them. The steps take the picked elements out of
 * the command's data, test them, and only then change the database and redraw. Order within a
 * group is the order of its ring, so moving an element means linking it anew or swapping ring
 * positions.
 */
#include "drafting/contours_hatches/plane_steps.h"

#include "inputs/contour_search.h"
#include "inputs/hatch_steps.h"
#include "inputs/step_points.h"
#include "controller/asm_data.h"
#include "controller/window_functions.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "database/group.h"
#include "database/plane.h"
#include "devices/plot_colours.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"

#include <memory>

namespace {

// Answers of a refused step; each is returned before an element is linked, moved or recoloured.
constexpr short resultNothingPicked = 77;
constexpr short resultNothingThere = 79;
constexpr short resultDifferentGroups = 716;
constexpr short resultEmptySelection = 719;
constexpr short resultNoArea = 720;
constexpr short resultNoPlane = 723;
constexpr int allLevels = 0x8000;

const C_type_set startTypes(typeLine, typeArc, typeEllipse, typeText, typeAxisCircle,
                            typeAxisEllipse, typeFillet, typeTangentLine, typeFieldText, 0);

C_group *asGroup(C_geometric *element)
{
    return isElement(element) ? dynamic_cast<C_group *>(element) : nullptr;
}

// The area is linked into the group and made the start of its walk; the group is drawn again.
void placeInGroup(C_plane *plane, C_group *group)
{
    plane->link(group);
    group->setFirst(plane->getNext());
    drawOnCanvas(group);
}

// The filled area of the listed elements; null when none of them joined it. What did not join
// stays in the list.
C_plane *planeOf(C_element_list &elements)
{
    // The area is owned here until it proves not empty; an empty one is destroyed, any other
    // passes to the caller.
    auto plane = std::make_unique<C_plane>(elements);
    if (plane->isEmpty())
        return nullptr;
    return plane.release();
}

// Makes the group hot for the time of a step and the former hot group hot again at its end.
class C_hot_group_scope
{
public:
    // The former hot group is read before the body changes it, so the members must be initialised
    // first.
    C_hot_group_scope(C_database &database, C_group *group)
        : database(database), former(database.getHotGroup())
    {
        database.group_hot(group);
    }
    ~C_hot_group_scope()
    {
        if (former == database.getRootGroup())
            database.resetHotGroup();
        else
            database.group_hot(former);
    }
    // A copy would set the former group hot a second time, at the end of its own life.
    C_hot_group_scope(const C_hot_group_scope &) = delete;
    C_hot_group_scope &operator=(const C_hot_group_scope &) = delete;

private:
    C_database &database;
    C_group *former;
};

} // namespace

short A_plane_from_selection::DoIt(C_asm_data *data, C_point, int)
{
    C_group *group = asGroup(data->takeElement());
    C_database *database = currentDatabase();
    if (database->getTmpList().isEmpty())
        return resultEmptySelection;
    C_element_list collected;
    // A linked element stays in the drawing and the area gets a copy; an unlinked one, such as a
    // contour copy, goes into the area itself.
    for (C_geometric *element : elementsOf(database->getTmpList()))
        collected.append(element->isLinked() ? element->copy() : element);
    C_plane *plane = planeOf(collected);
    collected.clear();
    if (!plane || !group) {
        delete plane;
        return resultNoArea;
    }
    placeInGroup(plane, group);
    database->clearTmpList();
    return 0;
}

short A_plane_from_point_contour::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_group *group = asGroup(data->takeElement());
    C_database *database = currentDatabase();
    if (!group)
        return resultNothingThere;
    const C_point p = latestPoint(data, cursor);
    // Stays in force through the search and the placing, and restores the former hot group on
    // every return below.
    C_hot_group_scope hot(*database, group);
    C_geometric *start = database->pick(p, allLevels, group, startTypes);
    if (!start)
        return resultNothingThere;
    // Texts belong to the start types, so a text at the point answers 720 here, not 79 as an empty
    // place does.
    if (start->type() == typeText || start->type() == typeFieldText)
        return resultNoArea;
    C_element_list found;
    // A failed search has already shown its message, hence the answer 0.
    if (!findContour(database, start, p, 1, found))
        return 0;
    C_plane *plane = planeOf(found);
    // The search delivers copies that belong to this step, so those that did not join the area are
    // deleted.
    found.deleteAll();
    if (!plane)
        return resultNoArea;
    placeInGroup(plane, group);
    return 0;
}

short A_plane_to_front::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return resultNothingPicked;
    // Read before the unlinking, because the element goes back into the same group.
    C_group *group = element->getGroup();
    element->unlink();
    element->link(group);
    drawOnCanvas(element);
    return 0;
}

short A_plane_swap_order::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    if (!isElement(first) || !isElement(second))
        return resultNothingPicked;
    // Comes before the group test, so the second pick flashes even when the answer is 716.
    flashOnCanvas(second);
    if (first->getGroup() != second->getGroup())
        return resultDifferentGroups;
    first->swapRingPosition(second);
    // Either element may now lie under or over others, which only a full redraw shows.
    D_redraw::redrawAllViews();
    return 0;
}

short A_plane_cycle_colour::DoIt(C_asm_data *data, C_point, int inputCode)
{
    auto *plane = dynamic_cast<C_plane *>(data->takeElement());
    if (!plane)
        return resultNoPlane;
    const int n = static_cast<int>(plotColours().fillColours.size());
    plane->setFillColor(steppedColour(plane->getFillColor(), n, inputCode));
    // The whole group is drawn, not the area alone, so that elements lying over the area appear
    // over it again.
    if (C_group *group = plane->getGroup())
        drawOnCanvas(group);
    return 0;
}

short A_plane_to_hot_group::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return resultNothingPicked;
    flashOnCanvas(element);
    C_group *hot = currentDatabase()->getHotGroup();
    element->unlink();
    element->link(hot);
    // As in placeInGroup, the element becomes the start of the group's walk; all views are redrawn
    // because the group it left has changed too.
    hot->setFirst(element->getNext());
    D_redraw::redrawAllViews();
    return 0;
}

short A_plane_delete::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!isElement(element))
        return resultNothingPicked;
    // The picture goes first, while the element is still in the database.
    eraseFromCanvas(element);
    currentDatabase()->erase(element);
    return 0;
}
