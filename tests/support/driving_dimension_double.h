#pragma once

#include "database/geometric.h"
#include "elements/driving_dimension.h"
#include "foundation/geometry.h"

#include <cstdint>
#include <functional>

// A variable dimension that drives the elements related to it by a fixed transformation. Its
// side of a point is the side function's answer, 1 unless a test sets another.
class C_fake_driving_dimension : public C_geometric, public C_driving_dimension
{
public:
    C_matrix transformation;
    int kind = 0;
    int fixPoint = 0;
    uint8_t changed = 1;
    std::function<int(const C_point &)> side = [](const C_point &) { return 1; };

    C_matrix getTransformation() override { return transformation; }
    int getType() override { return kind; }
    int getFixPoint() override { return fixPoint; }
    int sideOf(const C_point &p) override { return side(p); }
    uint8_t isChanged() override { return changed; }
};
