/*
 * Solves the plane geometry of rounding a corner and of finding where two lines meet. The
 * functions are free and share no state; results go out by value or through reference parameters,
 * with a bool telling whether a solution exists. Crossings come from the intersection routines as
 * point lists, which are copied into vectors so that the lists can be emptied before the answer is
 * chosen or returned.
 */
#include "elements/fillet_constructions.h"

#include "elements/line.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// acos of a quotient that rounding may push just past 1.
double clampedAcos(double q)
{
    return std::acos(std::clamp(q, -1.0, 1.0));
}

std::vector<C_point> pointsOf(const C_point_list &list)
{
    std::vector<C_point> points;
    C_tlist_iterator<C_point> it(list);
    while (const C_point *p = it.next())
        points.push_back(*p);
    return points;
}

// The end of the line farther from the point; p1 when both are equally far.
C_point fartherEnd(const C_line_geometry &line, const C_point &q)
{
    return line.p2.squaredDistance(q) > line.p1.squaredDistance(q) ? line.p2 : line.p1;
}

C_point otherEnd(const C_line_geometry &line, const C_point &end)
{
    return end == line.p1 ? line.p2 : line.p1;
}

} // namespace

C_point nearerPoint(const C_point &reference, const C_point &c1, const C_point &c2)
{
    return reference.squaredDistance(c1) < reference.squaredDistance(c2) ? c1 : c2;
}

bool nearerIntersection(C_point &out, const C_point &reference, int hits, int misses,
                        const C_point_list &hitList, const C_point_list &missList)
{
    std::vector<C_point> points = pointsOf(hitList);
    // The clamp lets the resize only shorten: a count above the list's size would otherwise pad it
    // with default points.
    points.resize(static_cast<std::size_t>(std::clamp(hits, 0, static_cast<int>(points.size()))));
    std::vector<C_point> missed = pointsOf(missList);
    missed.resize(static_cast<std::size_t>(std::clamp(misses, 0, static_cast<int>(missed.size()))));
    points.insert(points.end(), missed.begin(), missed.end());
    if (points.size() < 2)
        return false;
    out = nearerPoint(reference, points[0], points[1]);
    return true;
}

bool filletCentreLineCircle(double r, const C_line_geometry &line, const C_arc_geometry &circle,
                            const C_point &pick, C_point &centre)
{
    CLINE carrier(line);
    const C_line_geometry parallel = carrier.parallelTowardsPoint(pick, r);
    // The centre lies r away from the circle's edge, inwards when the pick is inside: radius 10
    // and r 3 give 7 inside, 13 outside.
    const double radius = circle.cp.distance(pick) <= circle.rad ? std::fabs(circle.rad - r)
                                                                 : circle.rad + r;
    C_point_list hits, misses;
    int h = 0, m = 0;
    intersectLineCircle(parallel, C_arc_geometry(circle.cp, radius, 0.0, fullTurn), hits, misses,
                        h, m);
    // A parallel that only touches the enlarged or reduced circle gives one crossing and counts as
    // no solution.
    const bool found = h + m == 2 && nearerIntersection(centre, pick, h, m, hits, misses);
    hits.deleteAll();
    misses.deleteAll();
    return found;
}

C_arc_geometry arcFromCentre(const C_point &centre, double r, const C_point &s, const C_point &e)
{
    const double d1 = s.distance(centre), d2 = e.distance(centre);
    C_arc_geometry arc(centre, r, lineAngle(centre, s), 0.0);
    if (d1 - d2 >= 1e-7) {
        // With e on the centre the cosine rule below would divide by zero.
        if (!(d1 > 0.0) || !(d2 > 0.0)) {
            arc.span = fullTurn;
        } else {
            const double angle =
                clampedAcos((d1 * d1 + d2 * d2 - s.squaredDistance(e)) / (2 * d1 * d2));
            // The side makes the span positive when the centre is left of s towards e, that is,
            // counter-clockwise.
            arc.span = angle * CLINE(s, e).sideOf(centre);
        }
    } else {
        // Never negative: r 5 and a squared chord of 50 give acos(0), a quarter turn.
        arc.span = clampedAcos(1 - s.squaredDistance(e) / (2 * r * r));
    }
    return arc;
}

bool filletCorner(const C_point &v, const C_point &a, const C_point &b, C_point &ta, C_point &tb,
                  double r, C_arc_geometry &arc)
{
    const double va = v.distance(a), vb = v.distance(b);
    if (!(va > 0.0) || !(vb > 0.0))
        return false;
    const double alpha = clampedAcos(
        (a.squaredDistance(b) - v.squaredDistance(b) - v.squaredDistance(a)) / (-2 * va * vb));
    // Straight on or folded back there is no corner to round.
    if (!(alpha > 0.0) || !(alpha < pi))
        return false;
    // Distance from v to both tangent points: a right angle with r 2 gives 2. A leg of just this
    // length still passes.
    const double t = std::fabs(r / std::tan(alpha / 2));
    if (t * t - vb * vb >= 1e-10 || t * t - va * va >= 1e-10)
        return false;
    ta = v + (a - v) * (t / va);
    tb = v + (b - v) * (t / vb);

    const C_point d = a - v;
    C_point offset;
    if (d.x == 0.0) {
        offset = C_point(d.y > 0.0 ? -r : r, 0.0);
    } else if (d.y == 0.0) {
        offset = C_point(0.0, d.x >= 0.0 ? r : -r);
    } else {
        // Builds the left normal of d with length r, as the two branches above do: d (3, 4) and r
        // 5 give y 3 and x -4.
        double y = std::sqrt(r * r / (d.y * d.y / (d.x * d.x) + 1));
        if (d.x < 0.0)
            y = -y;
        double x = std::sqrt(std::max(r * r - y * y, 0.0));
        if (d.y > 0.0)
            x = -x;
        offset = C_point(x, y);
    }
    C_point centre = ta + offset;
    double sweep = pi - alpha;
    // The left side was a guess. If tb is not r away from that centre, b lies to the right, so the
    // centre is mirrored across the leg and the sweep from tb to ta turns clockwise.
    if (std::fabs(centre.distance(tb) - r) > 1e-10) {
        centre = ta - offset;
        sweep = alpha - pi;
    }
    arc = C_arc_geometry(centre, r, lineAngle(centre, tb), sweep);
    return true;
}

bool lineIntersectionVertex(const C_line_geometry &a, const C_line_geometry &b, C_point &endA,
                            C_point &endB, C_point &vertex, const C_point &reference)
{
    C_point_list hits, misses;
    int h = 0, m = 0;
    intersectLineLine(a, b, hits, misses, h, m);
    const std::vector<C_point> hit = pointsOf(hits), missed = pointsOf(misses);
    hits.deleteAll();
    misses.deleteAll();
    if (hit.empty() && missed.empty())
        return false;
    vertex = hit.empty() ? missed.front() : hit.front();
    const bool endOfBoth = (vertex == a.p1 || vertex == a.p2) && (vertex == b.p1 || vertex == b.p2);
    // Without a real crossing, or with both lines ending at it, there is just one leg per line, so
    // the reference point has no say.
    if (hit.empty() || endOfBoth) {
        endA = fartherEnd(a, vertex);
        endB = fartherEnd(b, vertex);
        return true;
    }
    CLINE lineA(a), lineB(b);
    lineA.angleSectorLegs(reference, &lineB, endA, endB);
    // Where one line ends on the other, the sector may name the vertex itself; the opposite end
    // keeps the leg from having no length.
    if (endA == vertex)
        endA = otherEnd(a, endA);
    if (endB == vertex)
        endB = otherEnd(b, endB);
    return true;
}
