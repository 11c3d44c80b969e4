#pragma once

#include "database/database.h"
#include "database/group.h"
#include "elements/line.h"

#include <vector>

// The lines at the top level of the current drawing.
inline std::vector<C_line_geometry> drawnLines()
{
    std::vector<C_line_geometry> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == 11)
            found.push_back(static_cast<CLINE *>(element)->getGeometry());
    return found;
}

// The elements of the class at the top level of the current drawing, oldest first.
template <class T> std::vector<T *> drawnOfType()
{
    std::vector<T *> found;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *element = members.next())
        if (element->type() == T::typeCode)
            found.push_back(static_cast<T *>(element));
    return found;
}
