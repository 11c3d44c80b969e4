#pragma once

#include "foundation/geometry.h"

#include <cstdint>

// The corner points of a break line: a freehand-looking zigzag drawn between the two end points
// of a line of line type 3 instead of the straight segment. The corners alternate sides, the
// first to the right of the line; steps along the line and offsets across it vary at random.
//
// The random sequence is the generator's own, seeded from the line's length truncated to an
// integer, so the same line always yields the same corners: drawing and intersecting walk the
// zigzag independently and must agree. A line that would need more than 100 000 corners
// yields none and is drawn straight.
class C_break_line
{
public:
    C_break_line(const C_point &start, const C_point &end);

    // Sets out to the next corner and answers true, or answers false (out unchanged) when the
    // next step would reach the end point.
    bool nextPoint(C_point &out);

private:
    // A pseudo-random fraction in [0, 1).
    double nextFraction();

    C_point start;
    C_point unit;          // along the line, length 1 (zero for a zero-length line)
    double length;         // 1 for a zero-length line
    double maxAmplitude;
    double maxStep;
    double amplitude = 1.0; // signed offset of the last corner, left positive
    double travelled = 0.0;
    std::uint32_t state;
};
