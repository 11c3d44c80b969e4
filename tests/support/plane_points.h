#pragma once

#include "foundation/geometry.h"
#include "settings/axonometry.h"

#include <cmath>
#include <numbers>

// The point of the current axonometric plane at the distance from (3, 4) in the plane's
// coordinates, in the direction in degrees: by default a point of the plane's circle of radius 10
// about (3, 4).
inline C_point inCurrentPlane(double degrees, double distance = 10)
{
    const double a = degrees * std::numbers::pi / 180;
    const C_axonometry &axo = axonometry();
    return axo.planeToView(C_point(3 + distance * std::cos(a), 4 + distance * std::sin(a)),
                           axo.getPlane());
}
