#pragma once

#include "foundation/geometry.h"

#include <cmath>
#include <cstdint>

// The numeric kernel of the geometry: real roots of polynomials, the angle conventions, the
// right-angle snap, the circle through three points and the dash divisions of drawn lines.
// Angles are radians; vectorAngle and lineAngle answer in [0, 2 pi), unlike C_point::angleTo.

// The real roots of the polynomial of the given degree (2..5); coefficients holds degree + 1
// values, highest power first. Roots are written from roots[0] (room for degree entries), a
// double root once; the answer is their number. Degrees 2 to 4 answer them in the order their
// closed forms give (those of degree 4 polished by Newton steps, and a number whose value is
// more than rounding noise left out); degree 5 answers every real root where the polynomial
// changes sign, in ascending order. Any other degree is an internal error.
int RootOfPolynom(int degree, double *roots, const double *coefficients);

// The roots in [lo, hi] of the polynomial of degree 5 or less (6 coefficients, highest power
// first) where it changes sign or vanishes, ascending, a double root once; room for 5 roots. The
// work of the roots outside [lo, hi] is saved.
int quinticRootsBetween(const double *coefficients, double lo, double hi, double *roots);

// The root of f between lo and hi, where f(lo) = flo and f(hi) have opposite signs; f(x, slope)
// answers the value at x and sets slope to the derivative there. Newton steps from the middle,
// a bisection wherever a step would leave the bracket or not halve the step before; it ends
// with a step within 1e-14 of x relatively (near the precision of the arithmetic), or after
// 100 steps.
template <class F>
double rootInBracket(F f, double lo, double hi, double flo)
{
    double x = lo / 2 + hi / 2;
    double lastStep = hi - lo;
    for (int step = 0; step < 100; ++step) {
        double slope = 0.0;
        const double fx = f(x, slope);
        if (fx == 0.0)
            return x;
        if ((fx < 0.0) == (flo < 0.0))
            lo = x;
        else
            hi = x;
        double next = x - fx / slope;
        if (std::fabs(next - x) <= 1e-14 * std::fabs(x))
            return next;
        if (!(next > lo && next < hi && std::fabs(next - x) <= lastStep / 2))
            next = lo / 2 + hi / 2;
        if (!(next > lo && next < hi))
            return x; // the bracket holds no number between its ends
        lastStep = std::fabs(next - x);
        x = next;
    }
    return x;
}

// Ascending bubble sort of the first count values.
void sortParameters(double *values, int count);

// The root sign * sqrt(a^2/4 - b) - a/2 of x^2 + a x + b (sign +1 or -1), or the largest float
// 3.40282347e38 when there is no real root.
double quadraticRoot(double a, double b, int sign);

// One real root of x^3 + a x^2 + b x + c.
double cubicRoot(double a, double b, double c);

// The real cube root: negative for negative x, 0 for 0.
double cubeRoot(double x);

// Newton's iteration on e x^4 + d x^3 + c x^2 + b x + a (lowest coefficient first), starting from
// and updating x. Answers the number of steps until |f(x)| < |tol|; 0 when it fails (flat
// derivative, 1000 steps) and also when the start value already meets the tolerance.
int newtonQuartic(double &x, double tol, double a, double b, double c, double d, double e);

// The angle of the vector in [0, 2 pi); the zero vector gives 3 pi/2.
double vectorAngle(double dx, double dy);

// The angle of q - p in [0, 2 pi).
double lineAngle(const C_point &p, const C_point &q);

// True when the angle lies in the sweep from start over span (negative span: clockwise). The
// far end has a tolerance of 1e-11, the start none; |span| >= 2 pi is the full turn.
bool angleInSweep(double start, double span, double angle);

// The point projected onto the line through base whose direction, among ref + k pi/2, is nearest
// to the direction of the point.
C_point projectOnRightAngle(const C_point &base, const C_point &point, double ref);

// The axis direction of the coordinate system turned by rotation, among rotation + k pi/2, nearest
// to the direction. A direction exactly between two axes goes to the one counter-clockwise of it,
// except the one between rotation - pi/2 and rotation, which goes to rotation - pi/2 (given as
// rotation + 3 pi/2). The answer is not reduced into [0, 2 pi).
double nearestAxisDirection(double rotation, double direction);

// The centre of the circle through three points: 0 and the centre set, or 1 with the centre
// unchanged when the points are collinear.
int circleCentre3Points(double x1, double y1, double x2, double y2, double x3, double y3,
                        C_point &centre);

// Sleeps max(ms, 500) milliseconds, the pause that lets the user see a highlighted element;
// answers 1. With the pauses switched off it answers at once.
int sleepAtLeast(int ms);
// Switches the highlighting pauses on (the start) or off (commands driven by a test).
void setHighlightPauses(bool on);

// A line divided into a whole number of pattern periods. The lengths are fractions of the whole
// line; a count of 0 makes the whole line one dash.
struct C_dash_division
{
    std::uint32_t count = 0;
    double gap = 0.0;
    double dash = 0.0;
    double halfDash = 0.0;
    double dot = 0.0;

    // Construction lines: a dash of 0.3 and a gap of 2 units.
    static C_dash_division sparse(double length, double unit, std::uint32_t minCount);
    // Dash 4, gap 3.
    static C_dash_division dashed(double length, std::uint32_t minCount);
    // Dash 6, gap 1.5, dot 0.2, gap 1.5.
    static C_dash_division dashDot(double length, std::uint32_t minCount);
    // Dash 6, gap 1.5, dot 0.2, gap 1.5, dot 0.2, gap 1.5.
    static C_dash_division dashDotDot(double length, std::uint32_t minCount);
};
