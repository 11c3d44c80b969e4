#pragma once

#include "annotation/hatch.h"
#include "elements/line.h"

#include <numbers>

// A hatch crossed by two families, 5 apart at 45 degrees and 2 apart at 135, over a square of
// side 20 from (x, x) with a square island of side 5 from (x + 5, x + 5).
inline C_hatch *crossedHatchWithIsland(double x)
{
    C_element_list boundary;
    for (const auto &[from, size] : {std::pair(x, 20.0), std::pair(x + 5, 5.0)}) {
        const C_point corners[] = {
            {from, from}, {from + size, from}, {from + size, from + size}, {from, from + size}};
        for (int i = 0; i < 4; ++i)
            boundary.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    }
    C_hatch_params family(0, 0, 1, 1);
    family.distance = 5.0;
    family.angle = std::numbers::pi / 4;
    auto *hatch = new C_hatch(family, boundary, false);
    family.distance = 2.0;
    family.angle = 3 * std::numbers::pi / 4;
    hatch->appendFamily(family);
    boundary.clear();
    return hatch;
}
