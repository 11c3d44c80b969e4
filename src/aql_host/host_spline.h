#pragma once

#include "aql/values.h"

#include <cstdint>
#include <vector>

// The host function that makes a spline element of a B-spline: control points, degree 1 to 3,
// open or periodic, over the program's own knots or, given as a ninth argument, its own. The
// B-spline is turned span by span into cubic Hermite segments.

struct C_spline_curve;
class C_point;

// The curve record of the B-spline: start point, start tangent and end tangent of every span,
// then the end point of the last. A periodic curve runs over the first control points again. The
// caller keeps 1 <= degree <= 3 and more control points than the degree (as many when
// periodic). Without knots the curve takes the program's own, integers: periodic, and it ends
// where it starts, or open with degree + 1 equal knots at either end, and it runs from the first
// control point to the last. Given knots are as many as the control points the curve runs over
// (a periodic one's first degree again) and degree + 1 more, none smaller than the one before;
// equal knots have no span between them.
C_spline_curve bsplineToHermite(const std::vector<C_point> &controls, int degree, bool periodic,
                                const std::vector<double> &knots = {});

void DTCreateSpline(aql_value &function, aql_value *arguments, std::int32_t count,
                    aql_value &result);
