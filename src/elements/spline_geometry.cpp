/*
 * Finds the point of a spline nearest to a given one, tells which end lies to a point's left,
 * crosses the spline with lines and cuts it into pieces there. Places along the whole curve are
 * global parameters, segment index plus local t, so 2.25 is t = 0.25 on segment 2. Explode
 * collects the crossings as such values, makePieces pairs neighbouring ones, and pieceBetween
 * builds a spline for each pair and records its range. Cut-out relies on that record: appendCopy2
 * reads a piece's range, cuts the spline again at the same two values and keeps the rest.
 */
#include "database/element_lists.h"
#include "elements/spline.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double pi = 3.141592653589793;
// Cuts this close to a control point (in local parameter) fall on it.
constexpr double cutTolerance = 1e-5;
// A piece starts at the cut it was made from within this (in global parameter).
constexpr double rangeTolerance = 2e-5;

// The distance from q to the nearest point of the box (0 inside it).
double distanceToBox(const C_point &q, const C_box &box)
{
    // Of the two differences at most one is positive, so dx is 0 between the sides. With x from 0
    // to 10, q.x = 13 gives 3; if dy is 4, the distance is 5.
    const double dx = std::max({box.min.x - q.x, 0.0, q.x - box.max.x});
    const double dy = std::max({box.min.y - q.y, 0.0, q.y - box.max.y});
    return std::hypot(dx, dy);
}

// The local parameters where the squared distance from q to the segment has a zero slope: the
// roots in [0, 1] of the quintic (P(t) - q) . P'(t) = 0.
int slopeZeros(const C_point c[4], const C_point &q, double roots[5])
{
    const C_point &a3 = c[0], &a2 = c[1], &a1 = c[2];
    const C_point h = c[3] - q;
    // Highest power first, from multiplying out (a3 t^3 + a2 t^2 + a1 t + h) . (3 a3 t^2 + 2 a2 t
    // + a1). For a straight, even segment with a1 = (10, 0) and h = (-4, -3) only 100 t - 40 is
    // left, so the root is t = 0.4.
    const double quintic[6] = {
        3 * a3.dot(a3),
        5 * a3.dot(a2),
        4 * a3.dot(a1) + 2 * a2.dot(a2),
        3 * (a3.dot(h) + a2.dot(a1)),
        a1.dot(a1) + 2 * a2.dot(h),
        a1.dot(h),
    };
    return quinticRootsBetween(quintic, 0.0, 1.0, roots);
}

// Takes the points off the list and frees them, until get answers null.
void deletePoints(C_point_list &points)
{
    while (C_point *p = points.get())
        delete p;
}

} // namespace

// Nearest point. Every point of a segment lies in the hull of its four Bezier points, so no
// curve point is farther from q than the farthest hull point of its segment, nor nearer than
// the segment's box. Only the segments whose box comes nearer than the best such bound are
// solved; their ends count as candidates as well as the zeros of the slope.
int C_spline::nearestParameter(const C_point &q, double &t) const
{
    t = 0.0;
    const int n = segmentCount();
    if (n < 1)
        return 0;
    int segment = 0;
    // The nearer end of the curve is the first answer. On a tie the last end wins, so a closed
    // spline starts from t = 1 of segment n - 1, not from t = 0 of segment 0.
    if (controlPoint(n).squaredDistance(q) <= controlPoint(0).squaredDistance(q)) {
        segment = n - 1;
        t = 1.0;
    }
    double best = pointAt(t, segment).squaredDistance(q);

    // The smallest of the segments' farthest hull distances. With farthest distances 5 and 12 the
    // bound is 5, and a segment whose box is 7 away need not be solved.
    double bound = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        C_point hull[4];
        segmentHull(i, hull);
        double farthest = 0.0;
        for (const C_point &h : hull)
            farthest = std::max(farthest, h.distance(q));
        bound = std::min(bound, farthest);
    }
    for (int i = 0; i < n; ++i) {
        if (!(distanceToBox(q, segmentBox(i)) <= bound))
            continue;
        C_point c[4];
        segmentCoefficients(i, c);
        // Room for five roots and the two ends.
        double candidates[7];
        int count = slopeZeros(c, q, candidates);
        candidates[count++] = 0.0;
        candidates[count++] = 1.0;
        for (int k = 0; k < count; ++k) {
            const double u = candidates[k];
            if (!(u >= 0.0 && u <= 1.0))
                continue;
            const double d = pointAt(u, i).squaredDistance(q);
            // Strictly less, so among equally near points the one found first stays.
            if (d < best) {
                best = d;
                segment = i;
                t = u;
            }
        }
    }
    return segment;
}

void C_spline::getLeftPoint(C_point &out, const C_point &p)
{
    if (!hasSegments()) {
        significantPoint(out);
        return;
    }
    double t = 0.0;
    const int i = nearestParameter(p, t);
    const C_point foot = pointAt(t, i);
    // This is zero at an end whose tangent is zero, as appendPoint leaves it. The step of 0.01
    // goes towards the middle of the segment, so it stays within 0 .. 1.
    C_point travel = derivativeAt(t, i);
    // Where the curve stands still, a point a little along it shows the way.
    if (travel == C_point())
        travel = t < 0.5 ? pointAt(t + 0.01, i) - foot : foot - pointAt(t - 0.01, i);
    double toPoint = foot.angleTo(p);
    double along = C_point().angleTo(travel);
    if (toPoint < 0.0)
        toPoint += 2 * pi;
    // Turns the travel angle to lie within one full turn counterclockwise of toPoint; less than
    // half a turn means p is on the right. Travel along 0 with p straight below: toPoint is 3 pi /
    // 2, along becomes 2 pi, the difference is pi / 2, and P_0 is the answer.
    along = toPoint + std::fmod(along - toPoint + 4 * pi, 2 * pi);
    out = along - toPoint < pi ? controlPoint(0) : controlPoint(segmentCount());
}

// Intersections.

void C_spline::intersectLine(C_geometric *other, C_point_list &on, C_point_list &off,
                             int &onCount, int &offCount, std::vector<double> *values)
{
    // The cast below holds for lines only.
    if (other->type() != typeLine)
        return;
    intersectLineSpline(*static_cast<C_line_geometry *>(other->getDataPoi()), curve, on, off,
                        onCount, offCount, values);
}

void C_spline::intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                             int &hitCount, int &missCount)
{
    intersectLine(other, hits, misses, hitCount, missCount, nullptr);
}

void C_spline::intersectPointList(const C_point_list &points, C_point_list &hits,
                                  C_point_list &misses, int &hitCount, int &missCount)
{
    intersectEdges(points, hitCount, missCount, [&](const C_line_geometry &edge, int &h, int &m) {
        intersectLineSpline(edge, curve, hits, misses, h, m, nullptr);
    });
}

// Explode and cut-out.

std::vector<double> C_spline::cutParameters(const std::vector<C_geometric *> &cutters)
{
    std::vector<double> all;
    for (C_geometric *cutter : cutters) {
        C_point_list on, off;
        int onCount = 0, offCount = 0;
        std::vector<double> values;
        intersectLine(cutter, on, off, onCount, offCount, &values);
        deletePoints(on);
        deletePoints(off);
        // Keeps at most onCount parameters; the minimum prevents resize from padding the list with
        // zeros, which would count as cuts at P_0.
        values.resize(std::min<size_t>(onCount, values.size()));
        all.insert(all.end(), values.begin(), values.end());
    }
    return all;
}

std::vector<C_spline *> C_spline::explode(const std::vector<C_geometric *> &cutters)
{
    const std::vector<double> values = cutParameters(cutters);
    // One cut opens a closed spline but separates nothing, so it counts as no cut. The caller owns
    // the copy, as it does the pieces.
    if (values.empty() || (isClosed() && values.size() == 1)) {
        auto *whole = new C_spline(*this);
        whole->setParameterRange(0.0, segmentCount());
        return {whole};
    }
    return makePieces(values);
}

void C_spline::appendCopy(C_mglist &cutters, C_mglist &pieces)
{
    for (C_spline *piece : explode(elementsOf(cutters)))
        pieces.append(piece);
}

void C_spline::appendPieces(C_element_list &cutters, C_element_list &pieces)
{
    for (C_spline *piece : explode(elementsOf(cutters)))
        pieces.append(piece);
}

std::vector<C_spline *> C_spline::makePieces(std::vector<double> values)
{
    std::vector<C_spline *> pieces;
    const int n = segmentCount();
    if (n < 1 || values.empty())
        return pieces;
    if (isClosed()) {
        std::sort(values.begin(), values.end());
        // The first cut again, one round later, closes the ring: with n = 4, cuts 0.5 and 2.25
        // give the pieces 0.5 to 2.25 and 2.25 to 4.5.
        values.push_back(n + values.front());
    } else {
        // The ends act as cuts: with n = 3, a cut at 1.5 gives 0 to 1.5 and 1.5 to 3. A cut at an
        // end or a repeated one makes an empty pair, which pieceBetween drops.
        values.push_back(0.0);
        values.push_back(n);
        std::sort(values.begin(), values.end());
    }
    for (size_t k = 0; k + 1 < values.size(); ++k)
        if (C_spline *piece = pieceBetween(values[k], values[k + 1]))
            pieces.push_back(piece);
    return pieces;
}

C_spline *C_spline::pieceBetween(double a, double b)
{
    const int n = segmentCount();
    // Splits both parameters into segment and local part, then snaps: 1.999995 becomes segment 2
    // with local part exactly 0. The exact comparisons with 0.0 further down depend on this.
    int s = static_cast<int>(std::floor(a)), e = static_cast<int>(std::floor(b));
    double u = a - s, v = b - e;
    if (std::fabs(u) < cutTolerance)
        u = 0.0;
    if (std::fabs(v) < cutTolerance)
        v = 0.0;
    if (std::fabs(u - 1) < cutTolerance) {
        u = 0.0;
        ++s;
    }
    if (std::fabs(v - 1) < cutTolerance) {
        v = 0.0;
        ++e;
    }
    if (u == v && s == e)
        return nullptr;
    const bool closed = isClosed();
    // On a closed spline e can pass n, so indices wrap: with n = 4, segment 4 is segment 0 again
    // and P_5 is P_1.
    const auto segmentOf = [n](int i) { return i % n; };
    const auto pointOf = [&](int l) { return controlPoint(closed ? l % n : l); };

    auto *piece = new C_spline(*this, C_piece_tag());
    piece->setParameterRange(s + u, e + v);
    piece->appendPoint(pointAt(u, segmentOf(s)));
    for (int l = s + 1; l <= e; ++l)
        piece->appendPoint(pointOf(l));
    if (v != 0.0)
        piece->appendPoint(pointAt(v, segmentOf(e)));

    // Runs only once the points are in place, since appendPoint puts zero tangents before each new
    // point.
    const auto setTangents = [piece](int k, const C_point &t0, const C_point &t1) {
        piece->segmentStartTangent(k) = t0;
        piece->segmentEndTangent(k) = t1;
    };
    C_point t0, t1;
    // Both cuts lie inside one segment, so the piece is a single segment. With u = 0 the steps
    // below handle it, through the last one.
    if (s == e && u != 0.0) {
        pieceTangents(segmentOf(s), u, v, t0, t1);
        setTangents(0, t0, t1);
        return piece;
    }
    int k = 0;
    if (u != 0.0) {
        pieceTangents(segmentOf(s), u, 1.0, t0, t1);
        setTangents(k++, t0, t1);
    }
    // Whole segments keep their tangents unchanged. If the piece began inside segment s, k is 1
    // and the loop starts at s + 1.
    for (int m = s + k; m < e; ++m) {
        const int i = segmentOf(m);
        setTangents(k++, curve.points[3 * i + 1], curve.points[3 * i + 2]);
    }
    if (v != 0.0) {
        pieceTangents(segmentOf(e), 0.0, v, t0, t1);
        setTangents(k, t0, t1);
    }
    return piece;
}

void C_spline::appendCopy2(C_geometric *other, C_element_list &pieces)
{
    auto *cut = dynamic_cast<C_spline *>(other);
    const int n = segmentCount();
    double a = -1.0, b = -1.0;
    if (cut)
        cut->getParameterRange(a, b);
    // Brings a range that ran on over P_n back onto the spline: with n = 4, 2.25 to 4.5 becomes
    // 2.25 to 0.5, so a may exceed b.
    if (isClosed()) {
        if (a > n)
            a -= n;
        if (b > n)
            b -= n;
    }
    // An element that is no spline, or a piece with its range unset, still has -1 here and ends in
    // this branch; so does a NaN, because the test is negated.
    if (!(a >= 0.0 && a <= n && b >= 0.0 && b <= n)) {
        pieces.append(new C_spline(*this));
        return;
    }
    if (a == 0.0 && b == n)
        return;
    for (C_spline *piece : makePieces({a, b})) {
        double start = 0.0, end = 0.0;
        piece->getParameterRange(start, end);
        // The piece to leave out is known by its start alone. The tolerance is wider than
        // cutTolerance because snapping may have moved a start onto a control point.
        if (std::fabs(start - a) < rangeTolerance) {
            delete piece;
            continue;
        }
        // What remains is a spline in its own right; with the range unset it is not taken for a
        // piece of this one later.
        piece->setParameterRange(-1.0, -1.0);
        pieces.append(piece);
    }
}
