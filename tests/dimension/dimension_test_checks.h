#pragma once

#include "database/assoc_list.h"
#include "database/geometric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The relations of the element with that code and partner.
inline int relationsTo(C_geometric &element, int16_t code, C_geometric *partner)
{
    C_assoc_iterator walk(element.getRelations());
    int16_t c = 0;
    C_geometric *p = nullptr;
    C_relation_data *data = nullptr;
    int count = 0;
    while (walk.next(c, p, data))
        count += c == code && p == partner;
    return count;
}
