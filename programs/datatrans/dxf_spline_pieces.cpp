#include "dxf_spline_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

using T_point = std::array<double, 2>;
// A control point weighted: its coordinates times its weight, and the weight.
using T_weighted = std::array<double, 3>;
using T_piece = std::vector<T_weighted>;

T_weighted between(const T_weighted &p, const T_weighted &q, double share)
{
    return {p[0] + share * (q[0] - p[0]), p[1] + share * (q[1] - p[1]),
            p[2] + share * (q[2] - p[2])};
}

T_point unweighted(const T_weighted &p) { return {p[0] / p[2], p[1] / p[2]}; }

bool describesCurve(int degree, std::size_t controls, const std::vector<double> &weights,
                    const std::vector<double> &knots)
{
    if (degree < 1 || degree > highestDegree || controls <= std::size_t(degree) ||
        knots.size() != controls + std::size_t(degree) + 1)
        return false;
    if (!weights.empty() && weights.size() != controls)
        return false;
    for (const double weight : weights)
        if (!std::isfinite(weight) || weight <= 0)
            return false;
    for (const double knot : knots)
        if (!std::isfinite(knot))
            return false;
    return std::is_sorted(knots.begin(), knots.end()) && knots[std::size_t(degree)] < knots[controls];
}

// The blossom of the span that starts at knot k at the parameters u, one for each degree: de
// Boor's algorithm with a parameter of its own at each step. The span's Bezier control point j
// is the blossom at degree - j times its start and j times its end.
T_weighted blossom(const std::vector<T_weighted> &points, const std::vector<double> &knots,
                   std::size_t k, const std::vector<double> &u)
{
    const std::size_t degree = u.size();
    std::vector<T_weighted> d(points.begin() + std::ptrdiff_t(k - degree),
                              points.begin() + std::ptrdiff_t(k + 1));
    for (std::size_t r = 1; r <= degree; ++r)
        for (std::size_t i = degree; i >= r; --i) {
            const double from = knots[k - degree + i];
            const double share = (u[r - 1] - from) / (knots[k + i + 1 - r] - from);
            d[i] = between(d[i - 1], d[i], share);
        }
    return d[degree];
}

T_piece bezierPiece(const std::vector<T_weighted> &points, const std::vector<double> &knots,
                    std::size_t k, std::size_t degree)
{
    T_piece piece;
    for (std::size_t j = 0; j <= degree; ++j) {
        std::vector<double> u(degree, knots[k]);
        std::fill(u.begin() + std::ptrdiff_t(degree - j), u.end(), knots[k + 1]);
        piece.push_back(blossom(points, knots, k, u));
    }
    return piece;
}

// The point of the piece at the parameter t (de Casteljau), and its two halves at 1/2.
T_weighted pointOf(T_piece piece, double t)
{
    for (std::size_t level = piece.size() - 1; level > 0; --level)
        for (std::size_t i = 0; i < level; ++i)
            piece[i] = between(piece[i], piece[i + 1], t);
    return piece.front();
}

std::array<T_piece, 2> halves(T_piece piece)
{
    T_piece first{piece.front()};
    T_piece second{piece.back()};
    for (std::size_t level = piece.size() - 1; level > 0; --level) {
        for (std::size_t i = 0; i < level; ++i)
            piece[i] = between(piece[i], piece[i + 1], 0.5);
        first.push_back(piece.front());
        second.push_back(piece[level - 1]);
    }
    std::reverse(second.begin(), second.end());
    return {first, second};
}

// The cubic with the piece's ends and its speeds there: the piece itself where it is a
// polynomial of degree 3 or less. A rational piece leaves its end along its first leg at the
// degree times the weights' ratio times that leg.
std::array<T_point, 4> hermiteCubic(const T_piece &piece)
{
    const std::size_t last = piece.size() - 1;
    const T_point start = unweighted(piece.front());
    const T_point end = unweighted(piece.back());
    const T_point second = unweighted(piece[1]);
    const T_point beforeEnd = unweighted(piece[last - 1]);
    const double out = double(last) * piece[1][2] / piece[0][2] / 3;
    const double in = double(last) * piece[last - 1][2] / piece[last][2] / 3;
    return {start,
            T_point{start[0] + out * (second[0] - start[0]), start[1] + out * (second[1] - start[1])},
            T_point{end[0] - in * (end[0] - beforeEnd[0]), end[1] - in * (end[1] - beforeEnd[1])},
            end};
}

T_point cubicPoint(const std::array<T_point, 4> &c, double t)
{
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, e = 3 * s * t * t, f = t * t * t;
    return {a * c[0][0] + b * c[1][0] + e * c[2][0] + f * c[3][0],
            a * c[0][1] + b * c[1][1] + e * c[2][1] + f * c[3][1]};
}

// Whether the cubic keeps within the tolerance of the piece, looked at between its ends.
bool within(const T_piece &piece, const std::array<T_point, 4> &cubic, double tolerance)
{
    for (const double t : {0.25, 0.5, 0.75}) {
        const T_point p = unweighted(pointOf(piece, t));
        const T_point q = cubicPoint(cubic, t);
        if (!(std::hypot(p[0] - q[0], p[1] - q[1]) <= tolerance))
            return false;
    }
    return true;
}

// Appends the cubic pieces of the Bezier piece, halving it until each keeps within the tolerance.
void appendCubics(const T_piece &piece, double tolerance, int halvings, std::vector<T_point> &chain)
{
    const std::array<T_point, 4> cubic = hermiteCubic(piece);
    if (halvings < deepestHalving && chain.size() < 3 * mostPieces &&
        !within(piece, cubic, tolerance)) {
        const std::array<T_piece, 2> parts = halves(piece);
        appendCubics(parts[0], tolerance, halvings + 1, chain);
        appendCubics(parts[1], tolerance, halvings + 1, chain);
        return;
    }
    if (chain.empty())
        chain.push_back(cubic[0]);
    chain.insert(chain.end(), {cubic[1], cubic[2], cubic[3]});
}

// The distance of p from the line from a to b.
double distanceToLine(const T_point &p, const T_point &a, const T_point &b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length = dx * dx + dy * dy;
    const double share =
        length > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p[0] - a[0] - share * dx, p[1] - a[1] - share * dy);
}

// Appends the ends of the lines along the cubic, halving it until its inner control points,
// which the curve keeps closer to its chord than they are, lie within the tolerance of the chord.
void appendLines(const std::array<T_point, 4> &c, double tolerance, int halvings,
                 std::vector<T_point> &polyline)
{
    const bool flat = distanceToLine(c[1], c[0], c[3]) <= tolerance &&
                      distanceToLine(c[2], c[0], c[3]) <= tolerance;
    if (flat || halvings >= 2 * deepestHalving || polyline.size() >= mostLines) {
        if (c[3] != polyline.back())
            polyline.push_back(c[3]);
        return;
    }
    const auto middle = [](const T_point &p, const T_point &q) {
        return T_point{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2};
    };
    const T_point a = middle(c[0], c[1]), b = middle(c[1], c[2]), e = middle(c[2], c[3]);
    const T_point f = middle(a, b), g = middle(b, e);
    const T_point m = middle(f, g);
    appendLines({c[0], a, f, m}, tolerance, halvings + 1, polyline);
    appendLines({m, g, e, c[3]}, tolerance, halvings + 1, polyline);
}

} // namespace

std::vector<T_point> cubicPieces(int degree, const std::vector<T_point> &controls,
                                 const std::vector<double> &weights,
                                 const std::vector<double> &knots, double tolerance)
{
    if (!describesCurve(degree, controls.size(), weights, knots))
        return {};
    std::vector<T_weighted> points;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const double w = weights.empty() ? 1.0 : weights[i];
        points.push_back({controls[i][0] * w, controls[i][1] * w, w});
    }
    std::vector<T_point> chain;
    const std::size_t d = std::size_t(degree);
    for (std::size_t k = d; k < controls.size(); ++k)
        if (knots[k] < knots[k + 1])
            appendCubics(bezierPiece(points, knots, k, d), tolerance, 0, chain);
    return chain;
}

std::vector<T_point> polylineAlong(const std::vector<T_point> &chain, double tolerance)
{
    if (chain.empty())
        return {};
    std::vector<T_point> polyline{chain.front()};
    for (std::size_t i = 0; i + 3 < chain.size(); i += 3)
        appendLines({chain[i], chain[i + 1], chain[i + 2], chain[i + 3]}, tolerance, 0, polyline);
    return polyline;
}
