#pragma once

#include "foundation/geometry.h"

#include <cstdint>

// What lines and arcs ask of a variable dimension that drives them (relation codes -21 for the
// whole element or a line's first point, -22 for a line's second point). The variable dimension
// answers it.
class C_driving_dimension
{
public:
    virtual ~C_driving_dimension() = default;
    // The change of the dimension's value as a transformation; the unit matrix for no change.
    virtual C_matrix getTransformation() = 0;
    // The dimension kind with its own-units bit; bit 0 marks the linear-like kinds.
    virtual int getType() = 0;
    // 4 when the elements on the far side of the dimension move by the inverse.
    virtual int getFixPoint() = 0;
    // +1 or -1: the side of the dimension the point lies on; 0 on it.
    virtual int sideOf(const C_point &p) = 0;
    // Bit 0: the value changed and the driven elements must follow.
    virtual uint8_t isChanged() = 0;
};
