/*
 * Shows picked elements to the user and, in the last two steps, acts on them. The flash steps read
 * the element list through iterators and leave it intact, while the pattern and delete steps take
 * their element out of it. Entries are tested with isElement before use, because the list can hold
 * the no-element marker. Every step answers 0, even when it had nothing to do.
 */
#include "inputs/flash_steps.h"

#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "settings/messages.h"

#include <memory>

namespace {

inline constexpr int messageScalesDiffer = 1029;
inline constexpr int messageConfirmDelete = 707;

C_geometric *firstEntry(C_asm_data *data)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    return entries.next();
}

// The elements of the list, without null entries and no-element markers.
void collectElements(C_asm_data *data, C_element_list &elements)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    while (C_geometric *entry = entries.next())
        if (isElement(entry))
            elements.append(entry);
}

} // namespace

void drawCurve(C_geometric *element, C_display *display, T_drawmode mode)
{
    // For an ellipse the qualified call CELLIPSE::draw bypasses virtual dispatch, so the base
    // class draws the curve alone; a plain draw call would bring the centre lines in.
    if (auto *circle = dynamic_cast<C_axis_circle *>(element))
        circle->drawArc(display, mode);
    else if (auto *ellipse = dynamic_cast<C_axis_ellipse *>(element))
        ellipse->CELLIPSE::draw(display, mode);
    else
        element->draw(display, mode);
}

void flashOnCanvas(C_geometric *element)
{
    if (C_display *display = mainDisplay())
        element->flash(display);
}

short A_flash_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = firstEntry(data);
    if (isElement(first))
        flashOnCanvas(first);
    return 0;
}

short A_flash_or_warn::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = firstEntry(data);
    if (isElement(first)) {
        flashOnCanvas(first);
    } else if (data->getValue() != 0.0) {
        C_message(messageScalesDiffer).show();
        // The snap input sets this value to 1.0 for a crossing of different scales. Clearing it
        // keeps the same crossing from being reported again at the next pass.
        data->setValue(0.0);
    }
    return 0;
}

short A_flash_elements::DoIt(C_asm_data *data, C_point, int)
{
    C_element_list shown;
    collectElements(data, shown);
    flashElements(shown);
    shown.clear();
    return 0;
}

short A_flash_and_erase::DoIt(C_asm_data *data, C_point, int)
{
    C_element_list shown;
    collectElements(data, shown);
    flashElements(shown);
    // Only the picture changes here: the elements stay in the drawing, and without a main display
    // nothing is erased.
    if (C_display *display = mainDisplay()) {
        C_tlist_iterator<C_geometric> elements(shown);
        while (C_geometric *element = elements.next())
            drawCurve(element, display, 1);
    }
    shown.clear();
    return 0;
}

short A_take_pattern::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *picked = data->takeElement();
    if (!isElement(picked))
        return 0;
    // The pattern owns a copy, so the picked element stays independent of it. An invalid pick has
    // returned above and leaves the former pattern in place.
    setShatchPattern(std::unique_ptr<C_geometric>(picked->copy()));
    flashOnCanvas(shatchPattern());
    return 0;
}

short A_confirm_delete::DoIt(C_asm_data *data, C_point, int)
{
    // Taking the element out first means its list entry cannot outlive the delete below. The entry
    // is gone from the list even when the user answers no.
    C_geometric *picked = data->takeElement();
    C_database *database = currentDatabase();
    if (!isElement(picked) || !database)
        return 0;
    flashOnCanvas(picked);
    if (!C_message(messageConfirmDelete).askYesNo())
        return 0;
    picked->releaseParts();
    // Out of every list that points to it before it goes: the selection, its group, the ring
    // of recent insertions.
    database->removeOneFromTmpList(picked);
    database->remove(picked);
    delete picked;
    return 0;
}
