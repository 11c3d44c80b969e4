#pragma once

#include "foundation/handler.h"

// The handler steps of the tangent commands.

// A line touching the two picked circles or arcs: A picked first (pick point 1), B second (pick
// point 0). When the way between the pick points crosses the way between the centres the inner
// (crossing) tangent is drawn, otherwise the outer one; each touching point lies on the side of
// the centre line where its circle was picked. The inner tangent runs from B to A, the outer one
// from the smaller circle to the larger (A when the radii are equal). Circles that allow no such
// tangent of some length (one inside the other or touching inside, the same centre, touching or
// overlapping circles for the inner tangent):
// message 1481, answer 1. A touching point off its arc: answer 1 without a message. Without two
// picked elements: message 77, the input is cleared, answer 0. A drawn line clears the input.
class A_tangent_2_circles : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
