#include "dxf_fit_spline.h"

#include <cmath>

namespace {

using T_point = std::array<double, 2>;

// The knots of the clamped cubic of `spans` spans: four zeros, 1 .. spans - 1, four times spans.
double knot(int i, int spans)
{
    return i <= 3 ? 0.0 : (i >= spans + 3 ? double(spans) : double(i - 3));
}

// The cubic basis function i at the parameter u (Cox-de Boor), over the half-open knot spans,
// the last span closed.
double basis(int i, int degree, double u, int spans)
{
    if (degree == 0) {
        const double from = knot(i, spans);
        const double to = knot(i + 1, spans);
        return (u >= from && u < to) || (u == spans && to == spans && from < to) ? 1.0 : 0.0;
    }
    double value = 0;
    const double rise = knot(i + degree, spans) - knot(i, spans);
    if (rise > 0)
        value += (u - knot(i, spans)) / rise * basis(i, degree - 1, u, spans);
    const double fall = knot(i + degree + 1, spans) - knot(i + 1, spans);
    if (fall > 0)
        value += (knot(i + degree + 1, spans) - u) / fall * basis(i + 1, degree - 1, u, spans);
    return value;
}

} // namespace

std::vector<T_point> controlPointsThrough(const std::vector<T_point> &fit)
{
    const int spans = int(fit.size()) - 1;
    if (spans < 1)
        return {};
    for (const T_point &p : fit)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return {};
    // The unknown inner control points P1 .. P(spans+1) in one tridiagonal system: the zero
    // second derivative at the start, the curve through each inner fit point, the zero second
    // derivative at the end. The clamped ends are the first and last fit points themselves.
    const int count = spans + 1;
    const double second = knot(5, spans);   // the first inner knot beyond the first span
    std::vector<double> below(count), middle(count), above(count);
    std::vector<T_point> right(count);
    middle[0] = 1 + 1 / second;
    above[0] = -1 / second;
    right[0] = fit[0];
    for (int k = 1; k < spans; ++k) {
        below[k] = basis(k, 3, k, spans);
        middle[k] = basis(k + 1, 3, k, spans);
        above[k] = basis(k + 2, 3, k, spans);
        right[k] = fit[std::size_t(k)];
    }
    below[spans] = -1 / second;
    middle[spans] = 1 + 1 / second;
    right[spans] = fit.back();
    // Forward elimination and back substitution (the system is diagonally dominant).
    for (int k = 1; k < count; ++k) {
        const double factor = below[k] / middle[k - 1];
        middle[k] -= factor * above[k - 1];
        for (int c = 0; c < 2; ++c)
            right[k][c] -= factor * right[k - 1][c];
    }
    std::vector<T_point> controls(std::size_t(count) + 2);
    controls.front() = fit.front();
    controls.back() = fit.back();
    for (int k = count - 1; k >= 0; --k)
        for (int c = 0; c < 2; ++c)
            controls[std::size_t(k) + 1][c] =
                (right[k][c] - (k + 1 < count ? above[k] * controls[std::size_t(k) + 2][c] : 0)) /
                middle[k];
    return controls;
}
