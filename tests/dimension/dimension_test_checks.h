#pragma once

#include "database/assoc_list.h"
#include "database/geometric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

inline void expectNear(const C_point &p, const C_point &q, const std::string &what)
{
    EXPECT_NEAR(p.x, q.x, 1e-9) << what;
    EXPECT_NEAR(p.y, q.y, 1e-9) << what;
}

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
