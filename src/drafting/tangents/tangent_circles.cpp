/*
 * Finds circles touching three lines or circles. The constructor copies the elements, sorts them
 * into slots and classifies the arrangement. A makeorient method then sets one sign per slot,
 * choosing the side on which the circle is to touch, and present3ele writes the signed elements as
 * coefficient records. AlgGeneral solves these algebraically, while Alg2parallel intersects
 * shifted lines and circles when a parallel or concentric pair already fixes the radius. After a
 * sign changes, the records must be written again before solving.
 */
#include "drafting/tangents/tangent_circles.h"

#include "foundation/intersections.h"
#include "foundation/numeric.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Larger than 2 * pi, about 6.283, so the sweep covers the whole circle.
constexpr double fullCircle = 7.0;

// A copy of a line pointing into the upper half-plane (or exactly along +x), a circle or arc
// as a plain arc.
C_geometric *solverCopy(C_geometric *element)
{
    if (!isStraightLine(element))
        return new CARC(*static_cast<CARC *>(element));
    auto *copy = new CLINE(*static_cast<CLINE *>(element));
    const C_line_geometry &g = copy->getGeometry();
    // The angle is that of the line taken backwards. For (0, 0) to (0, -5) it is pi / 2, so the
    // copy is turned to point up; a line along +x gives exactly pi and stays.
    if (lineAngle(g.p2, g.p1) < std::numbers::pi)
        copy->reverse();
    return copy;
}

// Meant for solver copies: they all point into the same half-plane, so opposite directions of
// drawing do not hide that two lines are parallel.
bool areParallel(const CLINE *first, const CLINE *second)
{
    const double a = lineAngle(first->getGeometry().p1, first->getGeometry().p2);
    const double b = lineAngle(second->getGeometry().p1, second->getGeometry().p2);
    return std::fabs(a - b) < 1e-13;
}

// The casts are unchecked, so both elements must be circles or arcs.
bool sameCentre(C_geometric *first, C_geometric *second)
{
    return static_cast<CARC *>(first)->getGeometry().cp ==
           static_cast<CARC *>(second)->getGeometry().cp;
}

// A cursor exactly on the rim counts as outside.
int insideSign(const CARC *circle, const C_point &cursor)
{
    const C_arc_geometry &g = circle->getGeometry();
    return (cursor - g.cp).length() < g.rad ? -1 : 1;
}

// Holds for circle records only, as it divides by a. With a = 1 and b = (-6, 0) the centre is (3,
// 0).
C_point recordCentre(const C_tangency_record &record) { return record.b * (-1.0 / (2.0 * record.a)); }
// The result is signed, and the constructions below rely on that: they add r first and take the
// absolute value afterwards.
double recordRadius(const C_tangency_record &record) { return record.d / (2.0 * record.a); }

C_line_geometry shifted(const C_line_geometry &g, const C_point &by)
{
    return C_line_geometry(g.p1 + by, g.p2 + by);
}

// Intersections reported as misses count as well, so either list can supply a centre.
std::vector<C_point> allPoints(C_point_list &hits, C_point_list &misses)
{
    std::vector<C_point> points;
    takePoints(hits, points);
    takePoints(misses, points);
    return points;
}

std::vector<C_point> lineCircleCrossings(const C_line_geometry &line, const C_arc_geometry &circle)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineCircle(line, circle, hits, misses, hitCount, missCount);
    return allPoints(hits, misses);
}

// Full circles of radius r about the centres, at most four, null after the last.
int writeCircles(const std::vector<C_point> &centres, double r, CARC *out[5])
{
    int n = 0;
    for (const C_point &centre : centres) {
        // out has five places and the last is needed for the null.
        if (n == 4)
            break;
        out[n++] = new CARC(C_arc_geometry(centre, r, 0.0, fullCircle));
    }
    out[n] = nullptr;
    return n > 0 ? 1 : 0;
}

} // namespace

// Reads the element's type directly, so null has to be excluded beforehand.
bool isStraightLine(C_geometric *element) { return element->type() == 11; }

// The count must be complete before placeCopies, which sorts and classifies by it. The caller's
// elements are only copied, so reversing a line never affects the drawing.
C_3elements::C_3elements(C_geometric *a, C_geometric *b, C_geometric *c)
{
    for (C_geometric *element : {a, b, c})
        lines += isStraightLine(element) ? 1 : 0;
    placeCopies(a, b, c);
}

void C_3elements::placeCopies(C_geometric *a, C_geometric *b, C_geometric *c)
{
    C_geometric *order[3] = {a, b, c};
    if (lines == 1 || lines == 2) {
        // The lines first for two lines, the circles first for one line; the order among
        // them stays as picked.
        int n = 0;
        for (bool wantLine : {lines == 2, lines != 2})
            for (C_geometric *element : {a, b, c})
                if (isStraightLine(element) == wantLine)
                    order[n++] = element;
    }
    // The weights tell the cases apart: 3, 4 or 5 names the single concentric pair, and any sum
    // above 5 means more than one. The pair has to end up in slots 0 and 1, where the parallel
    // constructions expect it: for 4 the order becomes a, c, b, for 5 it becomes b, c, a.
    int concentric = 0;
    if (lines == 0) {
        concentric = (sameCentre(a, b) ? 3 : 0) + (sameCentre(a, c) ? 4 : 0) +
                     (sameCentre(b, c) ? 5 : 0);
        if (concentric == 4)
            std::swap(order[1], order[2]);
        if (concentric == 5)
            order[0] = b, order[1] = c, order[2] = a;
    }
    for (int i = 0; i < 3; ++i)
        slots[i].reset(solverCopy(order[i]));

    // Only slots 0 and 1 decide between general and parallel. Three concentric circles or a third
    // line parallel to both others are refused.
    if (lines == 0)
        configuration = concentric == 0 ? general : concentric <= 5 ? parallel : refused;
    else if (lines == 1)
        configuration = sameCentre(element(0), element(1)) ? parallel : general;
    else if (!areParallel(line(0), line(1)))
        configuration = general;
    else
        configuration = lines == 3 && areParallel(line(1), line(2)) ? refused : parallel;
}

// Tells whether some part of the circle lies on the cursor's side. A centre 3 beyond the line with
// radius 5 still reaches across; a circle just touching the line from the far side does not.
bool C_3elements::reachesCursorSide(const CARC *circle, CLINE *line, int cursorSide) const
{
    const C_arc_geometry &g = circle->getGeometry();
    return line->sideOf(g.cp) == cursorSide || line->lot(g.cp) < g.rad;
}

// Returns the rule by which offerFirst picks among the circles: 1 for the smallest, 0 for the
// centre nearest to the cursor. A cursor exactly on a line has side 0 and leaves that line's sign
// as it was.
int C_3elements::makeorientnoparallel(const C_point &cursor)
{
    if (lines == 3) {
        for (int i = 0; i < 3; ++i)
            if (const int side = line(i)->sideOf(cursor))
                signs[i] = side;
        return 1;
    }
    if (lines == 2) {
        for (int i = 0; i < 2; ++i)
            if (const int side = line(i)->sideOf(cursor))
                signs[i] = reachesCursorSide(circle(2), line(i), side) ? side : -side;
        signs[2] = 1;
        return 0;
    }
    signs[0] = insideSign(circle(0), cursor);
    signs[1] = insideSign(circle(1), cursor);
    if (lines == 0) {
        signs[2] = insideSign(circle(2), cursor);
        return 0;
    }
    if (const int side = line(2)->sideOf(cursor)) {
        // The same reasoning for two circles: both have to reach the cursor's side, otherwise the
        // line's sign is turned.
        const bool bothReach = reachesCursorSide(circle(0), line(2), side) &&
                               reachesCursorSide(circle(1), line(2), side);
        signs[2] = bothReach ? side : -side;
    }
    return 1;
}

// The pair in slots 0 and 1 fixes the radius, so no cursor is needed; the result 0 selects the
// nearest centre in offerFirst.
int C_3elements::makeorient2parallel(double &r)
{
    if (lines >= 2) {
        const C_point start = line(1)->getGeometry().p1;
        signs[0] = line(0)->sideOf(start) == 1 ? 1 : -1;
        // The touching circle lies between the two lines, which point the same way, so it is on
        // opposite sides of them. Lines at y = 0 and y = 10 give r = 5.
        signs[1] = -signs[0];
        signs[2] = 1;
        r = line(0)->lot(start) / 2.0;
        return 0;
    }
    const double rho0 = circle(0)->getGeometry().rad;
    const double rho1 = circle(1)->getGeometry().rad;
    // The circle fits into the ring, touching the larger circle from inside and the smaller from
    // outside, hence the opposite signs. Radii 5 and 3 give signs -1 and 1 and r = 1.
    signs[0] = rho0 > rho1 ? -1 : 1;
    signs[1] = -signs[0];
    r = std::fabs(rho0 - rho1) / 2.0;
    // The test for no lines must come first, because otherwise slot 2 holds a circle and not a
    // line.
    signs[2] = lines == 0 || line(2)->sideOf(circle(0)->getGeometry().cp) == 1 ? 1 : -1;
    return 0;
}

// Steps 1 to 7 flip slots 2, 1, 2, 0, 2, 1, 2. The flips accumulate, so called in that order they
// pass through the other seven sign combinations once each; a step left out or repeated would
// break this.
void C_3elements::flipOrientation(int step)
{
    if (step < 1 || step > 7)
        return;
    const int slot = (step & 1) ? 2 : (step & 2) ? 1 : 0;
    signs[slot] = -signs[slot];
}

void C_3elements::present3ele(C_tangency_record records[3]) const
{
    for (int i = 0; i < 3; ++i)
        slots[i]->curveCoefficients(records[i].a, records[i].b, records[i].c, records[i].d,
                                    signs[i]);
}

// Three conditions linear in the centre, combined so that the centre drops out, leave a
// quadratic in the signed radius; each root gives its centre back.
int C_3elements::AlgGeneral(const C_tangency_record records[3], CARC *out[5]) const
{
    // The elimination below depends on the a coefficients, so three lines take their own route.
    if (lines == 3)
        return lineSolve(records, out);
    const C_tangency_record &r0 = records[0], &r1 = records[1], &r2 = records[2];
    // In the plane, b0 * k0 + b1 * k1 + b2 * k2 is the zero vector. These weights therefore remove
    // the centre from the combined conditions.
    const double k0 = r1.b.cross(r2.b), k1 = r2.b.cross(r0.b), k2 = r0.b.cross(r1.b);
    const double D = r0.a * k0 + r1.a * k1 + r2.a * k2;
    const double C = r0.c * k0 + r1.c * k1 + r2.c * k2;
    const double E = r0.d * k0 + r1.d * k1 + r2.d * k2;
    const C_point G = r0.b * (r2.a * r1.c - r1.a * r2.c) + r1.b * (r0.a * r2.c - r2.a * r0.c) +
                      r2.b * (r1.a * r0.c - r0.a * r1.c);
    const C_point H = r0.b * (r2.a * r1.d - r1.a * r2.d) + r1.b * (r0.a * r2.d - r2.a * r0.d) +
                      r2.b * (r1.a * r0.d - r0.a * r1.d);
    const double alpha = H.dot(H) - D * D;
    const double beta = 2.0 * G.dot(H) + E * D;
    const double gamma = G.dot(G) + C * D;

    double roots[2];
    // Without a quadratic term the equation is linear: beta = -4 and gamma = 8 give the root 2
    // twice, and so two equal circles. A zero beta gives a value that is not finite and is caught
    // below.
    if (alpha > -1e-7 && alpha < 1e-7) {
        roots[0] = roots[1] = -gamma / beta;
    } else {
        const double half = -beta / (2.0 * alpha);
        const double discriminant = half * half - gamma / alpha;
        // The negated test also stops NaN. For alpha = 1, beta = -5, gamma = 6, half is 2.5 and
        // the discriminant 0.25, giving 3 and 2.
        if (!(discriminant >= 0.0))
            return 0;
        roots[0] = half + std::sqrt(discriminant);
        roots[1] = half - std::sqrt(discriminant);
    }
    std::vector<C_point> centres;
    for (double t : roots) {
        const C_point P = G * (1.0 / t) + H;
        const C_point X = C_point(-P.y, P.x) * (-t / D);
        // Also catches D = 0. One unusable root rejects the whole orientation, and since no circle
        // has been allocated yet, out is still unchanged.
        if (!std::isfinite(X.x) || !std::isfinite(X.y) || t == 0.0)
            return 0;
        centres.push_back(X);
    }
    // A root may be negative, as it is a signed radius; the drawn circle takes its size.
    out[0] = new CARC(C_arc_geometry(centres[0], std::fabs(roots[0]), 0.0, fullCircle));
    out[1] = new CARC(C_arc_geometry(centres[1], std::fabs(roots[1]), 0.0, fullCircle));
    out[2] = nullptr;
    return 1;
}

// Three lines: the conditions are linear in centre and radius, one circle per orientation.
int C_3elements::lineSolve(const C_tangency_record records[3], CARC *out[5]) const
{
    const C_tangency_record &r0 = records[0], &r1 = records[1], &r2 = records[2];
    const double k0 = r1.b.cross(r2.b), k1 = r2.b.cross(r0.b), k2 = r0.b.cross(r1.b);
    // D, G and H follow AlgGeneral with 1 in place of each a. All three carry the factor 1 / 3,
    // which cancels in X.
    const double D = (k0 + k1 + k2) / 3.0;
    const double C = r0.c * k0 + r1.c * k1 + r2.c * k2;
    const double E = r0.d * k0 + r1.d * k1 + r2.d * k2;
    const C_point G = (r0.b * (r1.c - r2.c) + r1.b * (r2.c - r0.c) + r2.b * (r0.c - r1.c)) * (1.0 / 3.0);
    const C_point H = (r0.b * (r1.d - r2.d) + r1.b * (r2.d - r0.d) + r2.b * (r0.d - r1.d)) * (1.0 / 3.0);
    // The radius follows from C + E * t = 0 alone. E = 0 gives no finite t, and the test below
    // then reports no circle.
    const double t = -C / E;
    const C_point P = G * (1.0 / t) + H;
    const C_point X = C_point(-P.y, P.x) * (-t / D);
    if (t == 0.0 || !std::isfinite(t) || !std::isfinite(X.x) || !std::isfinite(X.y))
        return 0;
    return writeCircles({X}, std::fabs(t), out);
}

int C_3elements::Alg2parallel(double r, const C_tangency_record records[3], CARC *out[5]) const
{
    // Set first, so that a refused radius still leaves an empty list.
    out[0] = nullptr;
    // Equal radii or coinciding lines give r = 0 and end here, as do NaN and infinity.
    if (!(r > 0.0) || !std::isfinite(r))
        return 0;
    switch (lines) {
    case 0: return parallelCircles(r, records, out);
    case 1: return circlesAndLine(r, records, out);
    case 2: return linesAndCircle(r, records, out);
    default: return parallelLines(r, records, out);
    }
}

// The centres lie midway between the concentric pair and at distance r from the third circle.
int C_3elements::parallelCircles(double r, const C_tangency_record records[3], CARC *out[5]) const
{
    // With signs[2] at 1 the third circle is touched from outside: radius 2 and r = 1 put the
    // centres 3 away from its centre.
    const C_arc_geometry third(recordCentre(records[2]), std::fabs(recordRadius(records[2]) + r), 0.0,
                               fullCircle);
    // Concentric radii 5 and 3 give r = 1, and 3 + 1 = 4 is the radius midway between them.
    const C_arc_geometry middle(recordCentre(records[1]), std::fabs(recordRadius(records[1]) + r), 0.0,
                                fullCircle);
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectCircleCircle(third, middle, hits, misses, hitCount, missCount);
    return writeCircles(allPoints(hits, misses), r, out);
}

int C_3elements::circlesAndLine(double r, const C_tangency_record records[3], CARC *out[5]) const
{
    // One circle of the pair is enough to find the ring's middle, since its signed radius plus r
    // leads there.
    const C_tangency_record &pair = records[1].a > 0.0 ? records[1] : records[0];
    const C_arc_geometry middle(recordCentre(pair), std::fabs(recordRadius(pair) + r), 0.0,
                                fullCircle);
    const C_line_geometry &g = line(2)->getGeometry();
    // A centre may lie on either side of the line, so the line is shifted both ways. Each shifted
    // line crosses the middle circle at most twice, giving up to four centres.
    std::vector<C_point> centres = lineCircleCrossings(shifted(g, records[2].b * r), middle);
    for (const C_point &p : lineCircleCrossings(shifted(g, records[2].b * -r), middle))
        centres.push_back(p);
    return writeCircles(centres, r, out);
}

int C_3elements::linesAndCircle(double r, const C_tangency_record records[3], CARC *out[5]) const
{
    // The centres are r plus the circle's radius away from its centre: lines at y = 0 and y = 10
    // and a radius of 2 give a distance of 7.
    const C_arc_geometry grown(recordCentre(records[2]), std::fabs(recordRadius(records[2]) + r), 0.0,
                               fullCircle);
    const C_line_geometry midLine = shifted(line(0)->getGeometry(), records[0].b * r);
    return writeCircles(lineCircleCrossings(midLine, grown), r, out);
}

int C_3elements::parallelLines(double r, const C_tangency_record records[3], CARC *out[5]) const
{
    const C_line_geometry midLine = shifted(line(1)->getGeometry(), records[1].b * r);
    const C_line_geometry third = shifted(line(2)->getGeometry(), records[2].b * r);
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(midLine, third, hits, misses, hitCount, missCount);
    std::vector<C_point> points = allPoints(hits, misses);
    // Two straight lines have one crossing, so at most one centre is kept.
    points.resize(std::min<size_t>(points.size(), 1));
    return writeCircles(points, r, out);
}
