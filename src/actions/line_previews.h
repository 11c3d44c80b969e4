#pragma once

#include "foundation/geometry.h"

// The rubber bands of the straight-line commands.

// The cursor bound to the axes about the base point: onto the nearest right-angle direction of
// the rotated coordinate system when it is on, else onto the nearer axis of the current plane in
// the axonometric mode, else the cursor itself.
C_point axisSnapped(const C_point &base, const C_point &cursor);
