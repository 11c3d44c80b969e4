#pragma once

#include "elements/spline.h"

#include <initializer_list>
#include <memory>

// A spline through the points, built point by point, closed and interpolated on request.
inline std::unique_ptr<C_spline> splineThrough(std::initializer_list<C_point> points,
                                               bool closed = false, bool interpolated = true)
{
    auto spline = std::make_unique<C_spline>();
    for (const C_point &p : points)
        spline->appendPoint(p);
    if (closed)
        spline->close();
    if (interpolated)
        spline->interpolation();
    return spline;
}
