#pragma once

#include "foundation/intersections.h"

#include <vector>

// The points of a list of heap points, in list order; the list is emptied and its points freed.
inline std::vector<C_point> pointsOf(C_point_list &list)
{
    std::vector<C_point> points;
    takePoints(list, points);
    return points;
}
