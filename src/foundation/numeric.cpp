#include "foundation/numeric.h"

#include "foundation/error_hook.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * pi;

// The largest single-precision value stands for "no root".
constexpr double noRoot = 3.40282347e38;

// ---- closed forms for degrees 2 to 4 ----

// c[0] x^2 + c[1] x + c[2]; the larger root first.
int quadraticRoots(double *roots, const double *c)
{
    if (c[0] == 0.0) {
        if (c[1] == 0.0)
            return 0;
        roots[0] = -c[2] / c[1];
        return 1;
    }
    double f = c[1] * c[1] / (4 * c[0] * c[0]) - c[2] / c[0];
    if (f < 0.0 && f > -1e-11)
        f = 0.0; // a double root pushed below zero by rounding
    const double e = -c[1] / (2 * c[0]);
    if (f > 0.0) {
        roots[0] = e + std::sqrt(f);
        roots[1] = e - std::sqrt(f);
        return 2;
    }
    if (f == 0.0) {
        roots[0] = e;
        return 1;
    }
    return 0;
}

// The angle of (x, y) in [0, 2 pi), 0 for the zero vector.
double fullAngle(double x, double y)
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    if (std::fabs(x) > std::fabs(y)) {
        const double a = std::atan(y / x);
        if (x < 0.0)
            return a + pi;
        if (y < 0.0 && a != 0.0)
            return a + twoPi;
        return a;
    }
    const double a = pi / 2 - std::atan(x / y);
    return y < 0.0 ? a + pi : a;
}

// c[0] x^3 + c[1] x^2 + c[2] x + c[3] by Cardano's formula, or its trigonometric form for three
// distinct real roots.
int cubicRoots(double *roots, const double *c)
{
    if (std::fabs(c[0]) < 1e-15)
        return quadraticRoots(roots, c + 1);
    const double a = c[1] / c[0], b = c[2] / c[0], cc = c[3] / c[0];
    const double q = a * a * a / 27 - a * b / 6 + cc / 2;
    const double p = (3 * b - a * a) / 9;
    const double discriminant = q * q + p * p * p;
    const double o = a / 3;
    if (discriminant > 0.0) {
        const double s = std::sqrt(discriminant);
        roots[0] = cubeRoot(-q + s) + cubeRoot(-q - s) - o;
        return 1;
    }
    if (discriminant == 0.0) {
        if (q == 0.0) {
            roots[0] = -o;
            return 1;
        }
        const double t = cubeRoot(-q);
        roots[0] = 2 * t - o;
        roots[1] = -t - o;
        return 2;
    }
    if (std::isnan(discriminant))
        return 0;
    const double u = std::sqrt(-p);
    const double v = fullAngle(-q, std::sqrt(-discriminant));
    const double w = std::cos(v / 3), s = std::sin(v / 3);
    const double root3 = std::sqrt(3.0);
    roots[0] = 2 * u * w - o;
    roots[1] = -u * (w + root3 * s) - o;
    roots[2] = -u * (w - root3 * s) - o;
    return 3;
}

// a z^4 + b z^2 + c: the non-negative roots z^2 of the quadratic, each as +y and (when not 0) -y.
int biquadraticRoots(double *roots, double a, double b, double c)
{
    const double quadratic[3] = {a, b, c};
    double squares[2];
    const int m = quadraticRoots(squares, quadratic);
    int n = 0;
    for (int i = 0; i < m; ++i) {
        if (squares[i] < 0.0)
            continue;
        const double y = std::sqrt(squares[i]);
        roots[n++] = y;
        if (y != 0.0)
            roots[n++] = -y;
    }
    return n;
}

// The value of the polynomial (highest power first) at x, and its slope there.
double polynomialAt(int degree, const double *c, double x, double &slope)
{
    double value = c[0];
    slope = 0.0;
    for (int k = 1; k <= degree; ++k) {
        slope = slope * x + value;
        value = value * x + c[k];
    }
    return value;
}

// The sum of the terms' magnitudes at x: the rounding noise of the value is a small multiple of
// it.
double termSize(int degree, const double *c, double x)
{
    double size = std::fabs(c[0]);
    for (int k = 1; k <= degree; ++k)
        size = size * std::fabs(x) + std::fabs(c[k]);
    return size;
}

// Newton steps on the polynomial from x while each is below half the one before, until a step
// falls within the precision of the arithmetic (at most 8). True when x is then a root: its
// value is no more than rounding noise. A closed form can answer a number that is no root at
// all when its intermediate results cancel.
bool polishRoot(int degree, const double *c, double &x)
{
    double slope = 0.0;
    double lastStep = std::numeric_limits<double>::infinity();
    for (int step = 0; step < 8; ++step) {
        const double dx = polynomialAt(degree, c, x, slope) / slope;
        if (!(std::fabs(dx) < lastStep / 2))
            break;
        x -= dx;
        lastStep = std::fabs(dx);
        if (lastStep <= 1e-14 * std::fabs(x))
            break;
    }
    return std::fabs(polynomialAt(degree, c, x, slope)) <= 1e-9 * termSize(degree, c, x);
}

// Polishes the roots and keeps, in their order, those that are roots.
int keepPolishedRoots(int degree, const double *c, double *roots, int count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (polishRoot(degree, c, roots[i]))
            roots[kept++] = roots[i];
    return kept;
}

// The depressed quartic y^4 + p y^2 + q y + r with q != 0, split into two quadratics by
// (y^2 + z)^2 = (s y - t)^2, where z is a root of the resolvent cubic, s^2 = 2z - p,
// t^2 = z^2 - r and 2 s t = q. The largest resolvent root makes s^2 positive; of the two squares
// the one computed with less cancellation gives its root, the other follows from 2 s t = q.
int ferrariRoots(double *roots, double p, double q, double r)
{
    const double resolvent[4] = {8, -4 * p, -8 * r, 4 * p * r - q * q};
    double z3[3];
    const int m = cubicRoots(z3, resolvent);
    if (m == 0)
        return 0;
    double z = *std::max_element(z3, z3 + m);
    polishRoot(3, resolvent, z);
    const double s2 = 2 * z - p, t2 = z * z - r;
    double s = 0.0, t = 0.0;
    if (s2 / (2 * std::fabs(z) + std::fabs(p)) >= t2 / (z * z + std::fabs(r))) {
        s = std::sqrt(std::max(s2, 0.0));
        t = s > 0.0 ? q / (2 * s) : 0.0;
    } else {
        t = std::copysign(std::sqrt(std::max(t2, 0.0)), q);
        s = t != 0.0 ? q / (2 * t) : 0.0;
    }
    const double first[3] = {1, s, z - t};
    const double second[3] = {1, -s, z + t};
    const int n = quadraticRoots(roots, first);
    return n + quadraticRoots(roots + n, second);
}

// c[0] x^4 + ... + c[4] by Ferrari's method on the depressed form, x = y - a/4; the roots are
// polished against the quartic itself.
int quarticRoots(double *roots, const double *c)
{
    if (std::fabs(c[0]) < 1e-30)
        return cubicRoots(roots, c + 1);
    const double a = c[1] / c[0], b = c[2] / c[0], cc = c[3] / c[0], d = c[4] / c[0];
    const double p = b - 3 * a * a / 8;
    const double q = cc - a * b / 2 + a * a * a / 8;
    const double r = d - cc * a / 4 + b * a * a / 16 - 3 * a * a * a * a / 256;
    const int n = q == 0.0 ? biquadraticRoots(roots, 1, p, r) : ferrariRoots(roots, p, q, r);
    for (int i = 0; i < n; ++i)
        roots[i] -= a / 4;
    return keepPolishedRoots(4, c, roots, n);
}

// ---- the quintic, by its monotone pieces ----

// A bound that every root's magnitude stays below (twice Fujiwara's bound).
double rootBound(int degree, const double *c)
{
    double largest = 0.0;
    for (int k = 1; k <= degree; ++k) {
        const double ratio = std::fabs(c[k] / c[0]) / (k == degree ? 2 : 1);
        largest = std::max(largest, std::pow(ratio, 1.0 / k));
    }
    return 4 * largest;
}

// Every real root of a quintic lies within the root bound.
int quinticRoots(double *roots, const double *c)
{
    if (c[0] == 0.0)
        return quarticRoots(roots, c + 1);
    const double bound = rootBound(5, c);
    if (!(bound < std::numeric_limits<double>::infinity()))
        return 0;
    return quinticRootsBetween(c, -bound, bound, roots);
}

// A whole number of periods, at least minCount; huge and NaN quotients give the largest count
// rather than an undefined conversion.
std::uint32_t periodCount(double length, double period, std::uint32_t minCount)
{
    const double periods = std::fmin(std::fabs(length / period), 4294967295.0);
    return std::max(static_cast<std::uint32_t>(periods), minCount);
}

C_dash_division divide(double length, double period, double dash, double gap, double dot,
                       std::uint32_t minCount)
{
    C_dash_division division;
    division.count = periodCount(length, period, minCount);
    if (division.count == 0) {
        division.dash = 1.0; // the whole line is one dash
    } else {
        division.dash = dash / period / division.count;
        division.gap = gap / period / division.count;
        division.dot = dot / period / division.count;
    }
    division.halfDash = division.dash / 2;
    return division;
}

} // namespace

// The polynomial rises or falls between its turning points (the real roots of its derivative),
// so each piece of [lo, hi] between them holds at most one root: the one where the piece changes
// sign.
int quinticRootsBetween(const double *coefficients, double lo, double hi, double *roots)
{
    const double *c = coefficients;
    const double derivative[5] = {5 * c[0], 4 * c[1], 3 * c[2], 2 * c[3], c[4]};
    double ends[6];
    int n = 0;
    ends[n++] = lo;
    double turns[4];
    const int turnCount = quarticRoots(turns, derivative);
    sortParameters(turns, turnCount);
    for (int i = 0; i < turnCount; ++i)
        if (turns[i] > lo && turns[i] < hi)
            ends[n++] = turns[i];
    ends[n++] = hi;

    const auto f = [c](double x, double &slope) { return polynomialAt(5, c, x, slope); };
    int count = 0;
    const auto add = [&](double root) {
        if (count < 5 && (count == 0 || roots[count - 1] != root))
            roots[count++] = root;
    };
    double slope = 0.0;
    double fhi = f(lo, slope);
    for (int i = 0; i + 1 < n; ++i) {
        const double flo = fhi;
        fhi = f(ends[i + 1], slope);
        if (flo == 0.0)
            add(ends[i]);
        else if ((flo < 0.0) != (fhi < 0.0) && fhi != 0.0)
            add(rootInBracket(f, ends[i], ends[i + 1], flo));
    }
    if (fhi == 0.0)
        add(hi);
    return count;
}

int RootOfPolynom(int degree, double *roots, const double *coefficients)
{
    switch (degree) {
    case 2:
        return quadraticRoots(roots, coefficients);
    case 3:
        return cubicRoots(roots, coefficients);
    case 4:
        return quarticRoots(roots, coefficients);
    case 5:
        return quinticRoots(roots, coefficients);
    default:
        fatalError("RootOfPolynom", 37);
    }
}

void sortParameters(double *values, int count)
{
    for (int length = count; length > 1; --length) {
        bool swapped = false;
        for (int j = 0; j + 1 < length; ++j)
            if (values[j] > values[j + 1]) {
                std::swap(values[j], values[j + 1]);
                swapped = true;
            }
        if (!swapped)
            return;
    }
}

double quadraticRoot(double a, double b, int sign)
{
    double d = a * a / 4 - b;
    if (d < 0.0 && d > -1e-13)
        d = 0.0;
    if (d < 0.0)
        return noRoot;
    return sign * std::sqrt(d) - a / 2;
}

double cubicRoot(double a, double b, double c)
{
    const double q = a * a * a / 27 - a * b / 6 + c / 2;
    const double p = b / 3 - a * a / 9;
    double d = q * q + p * p * p;
    if (d < 0.0 && d > -1e-13)
        d = 0.0;
    if (d >= 0.0)
        return cubeRoot(-q + std::sqrt(d)) + cubeRoot(-q - std::sqrt(d)) - a / 3;
    // Rounding can push the quotient just past 1.
    const double cosine = std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0);
    return 2 * std::sqrt(-p) * std::cos(std::acos(cosine) / 3) - a / 3;
}

double cubeRoot(double x)
{
    if (x == 0.0)
        return 0.0;
    return std::copysign(std::exp(std::log(std::fabs(x)) / 3), x);
}

int newtonQuartic(double &x, double tol, double a, double b, double c, double d, double e)
{
    const auto value = [&](double t) { return (((e * t + d) * t + c) * t + b) * t + a; };
    const auto slope = [&](double t) { return ((4 * e * t + 3 * d) * t + 2 * c) * t + b; };
    for (int steps = 0;; ++steps) {
        if (std::fabs(value(x)) < std::fabs(tol))
            return steps;
        if (steps == 1000)
            return 0;
        const double s = slope(x);
        if (std::fabs(s) <= 1e-7)
            return 0;
        x -= value(x) / s;
    }
}

double vectorAngle(double dx, double dy)
{
    if (dx == 0.0)
        return dy > 0.0 ? pi / 2 : 3 * pi / 2;
    if (dy == 0.0)
        return dx > 0.0 ? 0.0 : pi;
    if (dx > 0.0)
        return dy > 0.0 ? std::atan(dy / dx) : twoPi - std::atan(-dy / dx);
    return dy > 0.0 ? pi - std::atan(dy / -dx) : std::atan(dy / dx) + pi;
}

double lineAngle(const C_point &p, const C_point &q)
{
    return vectorAngle(q.x - p.x, q.y - p.y);
}

bool angleInSweep(double start, double span, double angle)
{
    if (std::fabs(span) >= twoPi)
        return true;
    // Bring a far angle within a turn first: adding turns one by one to a huge (or infinite)
    // value never reaches the start.
    if (!(std::fabs(angle - start) <= twoPi))
        angle = start + std::fmod(angle - start, twoPi);
    if (span >= 0.0) {
        while (angle < start)
            angle += twoPi;
        return std::fmod(angle - start, twoPi) <= span + 1e-11;
    }
    while (angle > start)
        angle -= twoPi;
    return std::fmod(angle - start, twoPi) >= span - 1e-11;
}

C_point projectOnRightAngle(const C_point &base, const C_point &point, double ref)
{
    const double phi = base.angleTo(point);
    const double length = base.distance(point);
    double d = ref - phi;
    // A far reference angle is reduced at once rather than by quarter turns.
    if (!(std::fabs(d) <= twoPi))
        d = std::fmod(d, pi / 2);
    while (d > pi / 4)
        d -= pi / 2;
    while (d < -pi / 4)
        d += pi / 2;
    const double foot = length * std::cos(d);
    return {base.x + foot * std::cos(phi + d), base.y + foot * std::sin(phi + d)};
}

double nearestAxisDirection(double rotation, double direction)
{
    if (rotation < 0)
        rotation += twoPi;
    if (direction < 0)
        direction += twoPi;
    double d = rotation - direction + twoPi;
    if (d > twoPi)
        d = std::fmod(d, twoPi);
    if (d < pi / 4 || d > 7 * pi / 4)
        return rotation;
    if (d <= 3 * pi / 4)
        return rotation + 3 * pi / 2;
    if (d <= 5 * pi / 4)
        return rotation + pi;
    return rotation + pi / 2;
}

int circleCentre3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                        C_point &centre)
{
    // The centre lies on the perpendicular bisectors of the chords 1-2 and 2-3.
    C_matrix bisectors;
    bisectors.setRows(2 * (x2 - x1), 2 * (y2 - y1), x2 * x2 - x1 * x1 + y2 * y2 - y1 * y1,
                      2 * (x3 - x2), 2 * (y3 - y2), x3 * x3 - x2 * x2 + y3 * y3 - y2 * y2);
    return bisectors.solve(centre) ? 0 : 1;
}

namespace {
bool highlightPauses = true;
}

int sleepAtLeast(int ms)
{
    if (highlightPauses)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 500)));
    return 1;
}

void setHighlightPauses(bool on)
{
    highlightPauses = on;
}

C_dash_division C_dash_division::sparse(double length, double unit, std::uint32_t minCount)
{
    return divide(length, 2.3 * unit, 0.3 * unit, 2 * unit, 0.0, minCount);
}

C_dash_division C_dash_division::dashed(double length, std::uint32_t minCount)
{
    return divide(length, 7, 4, 3, 0.0, minCount);
}

C_dash_division C_dash_division::dashDot(double length, std::uint32_t minCount)
{
    return divide(length, 9.2, 6, 1.5, 0.2, minCount);
}

C_dash_division C_dash_division::dashDotDot(double length, std::uint32_t minCount)
{
    return divide(length, 10.9, 6, 1.5, 0.2, minCount);
}
