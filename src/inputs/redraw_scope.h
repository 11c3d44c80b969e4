#pragma once

#include "database/update_list.h"

#include <initializer_list>
#include <vector>

// The picture of an editing step that changes elements in place. At its start the elements erase
// their picture and that of their dependants; at the end of the scope the dependants are brought
// up to date and everything is drawn again.
class C_redraw_scope
{
public:
    explicit C_redraw_scope(std::initializer_list<C_geometric *> elements);
    ~C_redraw_scope();
    C_redraw_scope(const C_redraw_scope &) = delete;
    C_redraw_scope &operator=(const C_redraw_scope &) = delete;

private:
    std::vector<C_geometric *> changed;
    C_update_list dependants;
};
