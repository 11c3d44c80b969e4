/*
 * Both handlers draw picked elements highlighted and answer 0 whether or not anything could be
 * shown.
 */
#include "actions/flash_steps.h"

#include "actions/input_checks.h"
#include "controller/asm_data.h"
#include "database/element_lists.h"

short A_flash_element::DoIt(C_asm_data *data, C_point, int)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    C_geometric *first = entries.next();
    C_display *display = mainDisplay();
    if (isElement(first) && display)
        first->flash(display);
    return 0;
}

short A_flash_elements::DoIt(C_asm_data *data, C_point, int)
{
    // Valid entries are gathered in a list of its own, so that one flashElements call shows them
    // together and the data's list stays untouched.
    C_element_list shown;
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    while (C_geometric *entry = entries.next())
        if (isElement(entry))
            shown.append(entry);
    flashElements(shown);
    shown.clear();
    return 0;
}
