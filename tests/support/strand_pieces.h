#pragma once

#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/strand_pieces.h"
#include "support/test_drawing.h"

#include <cmath>
#include <initializer_list>

// Strand pieces as the profile commands build them, for tests.

// A straight piece of the width from a to b: the closed outline of six lines A-A1, A1-B1, B1-B,
// B-B2, B2-A2, A2-A, each end capped by two half lines that meet at the end, with "ST.LAENGE"
// set to its length at the scale.
inline C_group *newStraightPiece(C_point a, C_point b, double width, double scale = 1.0)
{
    const double length = a.distance(b);
    const C_point side = C_point(-(b.y - a.y), b.x - a.x) * (width / 2 / length);
    C_group *piece = groupOfMembers({new CLINE(a, a + side), new CLINE(a + side, b + side),
                              new CLINE(b + side, b), new CLINE(b, b - side),
                              new CLINE(b - side, a - side), new CLINE(a - side, a)});
    piece->setTag(C_string(straightLengthTag), strandLengthText(length * scale));
    return piece;
}

// A bend about the centre: inner and outer arc of the sweep and the two lines that close them,
// with "ST.B_LAENGE" set to the given text.
inline C_group *newBend(C_point centre, double radius, double sweep, const char *blankLength)
{
    const C_point startDirection(1.0, 0.0);
    const C_point endDirection(std::cos(sweep), std::sin(sweep));
    C_group *piece =
        groupOfMembers({new CARC(C_arc_geometry(centre, radius - 2, 0.0, sweep)),
                 new CARC(C_arc_geometry(centre, radius + 2, 0.0, sweep)),
                 new CLINE(centre + startDirection * (radius - 2),
                           centre + startDirection * (radius + 2)),
                 new CLINE(centre + endDirection * (radius - 2),
                           centre + endDirection * (radius + 2))});
    piece->setTag(C_string(bendLengthTag), C_string(blankLength));
    return piece;
}
