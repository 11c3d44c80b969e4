#pragma once

#include <array>
#include <vector>

// A spline that other programs describe only by the points it passes through (its fit points)
// as the control points of an open cubic B-spline with uniform inner knots, clamped at both ends:
// the curve runs through every fit point, with its second derivative zero at both ends. Fewer
// than two points, or points that are not finite numbers, give none.
std::vector<std::array<double, 2>> controlPointsThrough(const std::vector<std::array<double, 2>> &fit);
