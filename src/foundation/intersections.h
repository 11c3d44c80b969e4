#pragma once

#include "foundation/geometry_records.h"
#include "foundation/lists.h"

#include <vector>

// Intersections of a segment with another segment, a circle or arc, an ellipse or elliptic arc,
// a spline and the lines of a linear dimension, and of two circles or arcs.
// Every point found is a new heap point: into the hit list when it lies on both curves as
// bounded, into the miss list when it lies on the carriers only. The counters receive the
// numbers this call added; the caller owns and frees every point.

using C_point_list = C_tlist<C_point>;

void intersectLineLine(const C_line_geometry &a, const C_line_geometry &b, C_point_list &hitList,
                       C_point_list &missList, int &hits, int &misses);
void intersectLineCircle(const C_line_geometry &segment, const C_arc_geometry &arc,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses);
void intersectLineEllipse(const C_line_geometry &segment, const C_ellipse_geometry &ellipse,
                          C_point_list &hitList, C_point_list &missList, int &hits, int &misses);
// The points of the ellipse x^2/a^2 + y^2/b^2 = 1 with the circle about the centre, appended
// to the list in the order of the ellipse's parameter. A circle concentric with a circular
// ellipse gives none.
void intersectEllipseCircleNormal(double a, double b, const C_point &centre, double r,
                                  std::vector<C_point> &points);
// The points of two ellipses or elliptic arcs, in the order of the first one's parameter: hits
// lie in the sweeps of both. Each lies on the first curve and within rounding of the second; a
// place where the curves touch (come within 1e-5 without crossing) counts once. A second
// ellipse with a semi-axis below 1e-5, a first one with a zero semi-axis, one curve given twice
// and concentric circles give none.
void intersectEllipseEllipse(const C_ellipse_geometry &e1, const C_ellipse_geometry &e2,
                             C_point_list &hitList, C_point_list &missList, int &hits,
                             int &misses);
// The circle or arc taken as an ellipse with two equal semi-axes.
void intersectArcEllipse(const C_arc_geometry &arc, const C_ellipse_geometry &ellipse,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses);
void intersectCircleCircle(const C_arc_geometry &a, const C_arc_geometry &b, C_point_list &hitList,
                           C_point_list &missList, int &hits, int &misses);
// With a parameter list, every hit also adds its spline parameter (segment index + local t).
void intersectLineSpline(const C_line_geometry &segment, const C_spline_curve &spline,
                         C_point_list &hitList, C_point_list &missList, int &hits, int &misses,
                         std::vector<double> *parameters);
void intersectDimensionLines(const C_dim_record &dimension, const C_line_geometry &segment,
                             C_point_list &hitList, C_point_list &missList, int &hits, int &misses);

// The part of the unbounded line through the segment's two points that lies inside the box
// (borders included, with a tolerance of 1e-6). The crossings with the box's edges are examined
// in the order of the box outline, those within the segment first: the first inside the box is
// the start, the next different one the end; a point not found is (0, 0). True when both were
// found.
bool clipLineToBox(const C_line_geometry &line, const C_box &box, C_line_geometry &clipped);

// The parameters [t0, t1] within [0, 1] of the part of the segment p1 + t d that lies in the box,
// borders included; false when no part does.
bool segmentPartInBox(const C_point &p1, const C_point &d, const C_box &box, double &t0,
                      double &t1);

// Runs the intersection with each edge of the polyline (each point with the next) and adds
// what each run found to the counts; the run is called as run(edge, hits, misses) and answers
// its own counts through the last two.
template <class F>
void intersectEdges(const C_point_list &points, int &hitCount, int &missCount, F run)
{
    C_tlist_iterator<C_point> it(points);
    const C_point *previous = it.next();
    while (previous) {
        const C_point *current = it.next();
        if (!current)
            break;
        int h = 0, m = 0;
        run(C_line_geometry(*previous, *current), h, m);
        hitCount += h;
        missCount += m;
        previous = current;
    }
}

// Empties the list of heap points into the vector, in list order, and frees them.
void takePoints(C_point_list &list, std::vector<C_point> &points);
