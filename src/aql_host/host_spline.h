#pragma once

#include "aql/values.h"

#include <cstdint>
#include <vector>

// The host function that makes a spline element of a B-spline: control points, degree 1 to 3,
// open or periodic. The B-spline is turned span by span into cubic Hermite segments.

struct C_spline_curve;
class C_point;

// The curve record of the B-spline: start point, start tangent and end tangent of every span,
// then the end point of the last. A periodic curve runs over the first control points again and
// ends where it starts; an open one starts at the first control point and ends at the last. The
// caller keeps 1 <= degree <= 3 and more control points than the degree (as many when
// periodic).
C_spline_curve bsplineToHermite(const std::vector<C_point> &controls, int degree, bool periodic);

void DTCreateSpline(aql_value &function, aql_value *arguments, std::int32_t count,
                    aql_value &result);
