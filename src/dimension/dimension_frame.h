#pragma once

#include "foundation/geometry.h"
#include "foundation/geometry_records.h"

#include <vector>

// A piece of a text frame: the segment from-to, or the counter-clockwise arc around the centre
// from the direction of from to the direction of to.
struct C_frame_piece
{
    bool arc;
    C_point centre;
    C_point from;
    C_point to;
};

// The outline of a frame of the kind from its reference corner along d and its left normal, for
// a text of height h and width w in a box bh high: the rounded inspection box (1: top, bottom,
// left end, right end), the rectangle (2), the brackets of a raw dimension (3) and the
// parentheses of an auxiliary one (4). A closed outline makes the brackets a rectangle and
// closes the parentheses with the box's top and bottom.
std::vector<C_frame_piece> frameOutline(int kind, const C_point &corner, double d, double h,
                                        double w, double bh, bool closed);

// The counter-clockwise arc around the centre from the direction of from to that of to.
C_arc_geometry frameArc(const C_point &centre, const C_point &from, const C_point &to);
