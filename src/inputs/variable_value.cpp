#include "inputs/variable_value.h"

#include "inputs/new_elements.h"
#include "database/update_list.h"
#include "devices/display.h"
#include "dimension/variable_dimension.h"

void applyVariableValue(CVARDIM &variable, double value)
{
    C_element_list followers;
    variable.collectFollowers(followers);
    C_update_list dependents(followers);
    eraseFromCanvas(&variable);
    dependents.drawAll(mainDisplay(), 1);
    C_tlist_iterator<C_geometric> erase(followers);
    while (C_geometric *element = erase.next())
        eraseFromCanvas(element);
    variable.setWantedValue(value);
    variable.applyAndFollow();
    C_tlist_iterator<C_geometric> draw(followers);
    while (C_geometric *element = draw.next())
        drawOnCanvas(element);
    drawOnCanvas(&variable);
    dependents.drawAll(mainDisplay(), 0);
    followers.clear();
}
