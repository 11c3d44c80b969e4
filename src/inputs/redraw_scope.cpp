/*
 * Erases the changed elements while they still have their old shape and redraws them in the
 * destructor, so the edits must happen within the scope's lifetime.
 */
#include "inputs/redraw_scope.h"

#include "inputs/new_elements.h"
#include "database/element_lists.h"
#include "devices/display.h"

namespace {

C_mglist listOf(std::initializer_list<C_geometric *> elements)
{
    C_mglist list(100);
    for (C_geometric *element : elements)
        list.append(element);
    return list;
}

} // namespace

C_redraw_scope::C_redraw_scope(std::initializer_list<C_geometric *> elements)
    : changed(elements), dependants(listOf(elements))
{
    for (C_geometric *element : changed)
        eraseFromCanvas(element);
    dependants.drawAll(mainDisplay(), 1);
}

C_redraw_scope::~C_redraw_scope()
{
    // Must precede the drawing, or the dependants would appear in their old shape.
    dependants.actualize();
    for (C_geometric *element : changed)
        drawOnCanvas(element);
    dependants.drawAll(mainDisplay(), 0);
}
