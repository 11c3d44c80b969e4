#pragma once

#include "controller/automaton.h"
#include "foundation/geometry.h"

#include <array>

// The previews of the spline commands, after the common pattern of the drawing feedbacks
// (inputs/feedbacks.h).

// The polygon of a spline being drawn through points: the collected points, oldest first, and
// on to the cursor, in the echo pen.
class C_spline_polygon_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The two segments on either side of the spline point being set. The element list holds the
// edited spline, then the two-segment preview spline whose middle point is the point being set;
// the value is that point's index on the edited spline. Before the point is given its middle
// follows the cursor; afterwards the tangent there turns towards the cursor (twice the distance
// long) and the point is marked. The first segment is drawn unless the point is the first of an
// open spline, the second unless it is the last; in the line type of the edited spline when
// that is a built-in pattern, else solid, in the default attributes.
class C_spline_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

    bool drawsFirstSegment() const { return drawFirst; }
    bool drawsSecondSegment() const { return drawSecond; }

private:
    // The coefficient vectors of each segment last drawn, highest power first.
    std::array<C_point, 4> first{};
    std::array<C_point, 4> second{};
    bool drawFirst = false;
    bool drawSecond = false;
};
