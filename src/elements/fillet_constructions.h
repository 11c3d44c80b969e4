#pragma once

#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/intersections.h"

// The pieces of a fillet of a given radius between a line and a circle and in the corner of two
// lines, the arc about a centre between two points, and the vertex of two lines that an angle
// dimension measures. The angle dimension between two lines takes its vertex from here; the
// fillet element solves its corners with its own parallels and crossings.

// The candidate nearer to the reference point; c2 on equal distance.
C_point nearerPoint(const C_point &reference, const C_point &c1, const C_point &c2);
// Of the first two points of an intersection, the hits before the misses, the one nearer to the
// reference point (the second on equal distance); false when the lists hold fewer than two.
bool nearerIntersection(C_point &out, const C_point &reference, int hits, int misses,
                        const C_point_list &hitList, const C_point_list &missList);
// The centre of the fillet arc of radius r that touches the line and the circle on the side of
// the picked point; false when there is none.
bool filletCentreLineCircle(double r, const C_line_geometry &line, const C_arc_geometry &circle,
                            const C_point &pick, C_point &centre);
// The arc about the centre from s towards e: when s lies farther from the centre than e, the
// signed angle between them, else the chord angle on the circle of radius r.
C_arc_geometry arcFromCentre(const C_point &centre, double r, const C_point &s, const C_point &e);
// The fillet of radius r in the corner at v between the legs to a and b, running from the
// tangent point on v-b; false (nothing written) when a leg is too short, has no length, or the
// legs run straight on or fold back on each other.
bool filletCorner(const C_point &v, const C_point &a, const C_point &b, C_point &ta, C_point &tb,
                  double r, C_arc_geometry &arc);
// The vertex of the two lines and the ends of their legs: for crossing segments the sector
// holding the reference point, else the ends farther from the vertex. False for parallel lines;
// telling the user is the caller's part, since the aql host functions call this too.
bool lineIntersectionVertex(const C_line_geometry &a, const C_line_geometry &b, C_point &endA,
                            C_point &endB, C_point &vertex, const C_point &reference);
