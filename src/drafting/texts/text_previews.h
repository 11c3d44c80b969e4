#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"

#include <array>

// The outline of the text block that the current text style would place at the cursor: the
// block's width and height, turned by the text angle (by the coordinate rotation instead while
// it is on), with its lower left corner on the cursor or, with centred placement, its centre.
class C_text_box_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    // The corners of the last outline: lower left, upper left, lower right, upper right.
    const std::array<C_point, 4> &getCorners() const { return corners; }

private:
    std::array<C_point, 4> corners{};
};
