#pragma once

#include "database/group.h"

#include <vector>

// The members of an exploded dimension's group, oldest first.
inline std::vector<C_geometric *> membersOf(const C_group &group)
{
    std::vector<C_geometric *> members;
    C_group_iterator walk(&group);
    while (C_geometric *member = walk.next())
        members.push_back(member);
    return members;
}
