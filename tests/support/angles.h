#pragma once

#include "foundation/geometry.h"

#include <cmath>
#include <numbers>

// One degree in radians: tests write their angles as 30 * degree.
inline constexpr double degree = std::numbers::pi / 180;

// The offset of the length in the direction of the angle (radians).
inline C_point along(double angle, double length)
{
    return {length * std::cos(angle), length * std::sin(angle)};
}
