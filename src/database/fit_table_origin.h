#pragma once

#include "foundation/geometry.h"

class C_group;

// The drawn fit table of the dimension floor is the group of this name, a member of the root
// group. Window selection does not open it, and the group code keeps the table's origin with it.
inline constexpr const char *fitTableGroupName = "pmt";

// The top-left corner of the drawn fit table; fitTableStart at start and while no table is drawn.
// Reading a group of that name from a drawing sets it to the top-left corner of the group's box;
// transforming such a group (it is erased from the main canvas first) transforms the origin along.
inline const C_point fitTableStart{25, 25};
C_point &fitTableOrigin();

// What the group code does for a group of that name: after reading it, and before transforming it.
void noteFitTableRead(C_group &group);
void noteFitTableTransform(C_group &group, const C_matrix &m);
