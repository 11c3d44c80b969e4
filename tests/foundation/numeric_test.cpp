#include "foundation/numeric.h"

#include "support/error_trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

std::vector<double> rootsOf(int degree, std::vector<double> coefficients)
{
    double roots[5];
    const int n = RootOfPolynom(degree, roots, coefficients.data());
    return {roots, roots + n};
}

// The monic polynomial with the given roots, highest power first.
std::vector<double> withRoots(const std::vector<double> &roots)
{
    std::vector<double> c{1.0};
    for (double r : roots) {
        c.push_back(0.0);
        for (size_t i = c.size() - 1; i > 0; --i)
            c[i] -= r * c[i - 1];
    }
    return c;
}

void expectRoots(const std::vector<double> &actual, const std::vector<double> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "root " << i;
}

} // namespace

TEST(NumericRoots, ClosedFormsKeepTheirRootOrder)
{
    struct Case
    {
        int degree;
        std::vector<double> coefficients;
        std::vector<double> roots;
    };
    const Case cases[] = {
        {2, {1, -3, 2}, {2, 1}},
        {2, {1, -2, 1}, {1}},
        {2, {1, -2, 1 + 5e-12}, {1}}, // a slightly negative discriminant is a double root
        {2, {1, -2, 1 + 5e-11}, {}},
        {2, {1, 0, 1}, {}},
        {2, {0, 2, -4}, {2}},
        {2, {0, 0, 5}, {}},
        {3, {1, -6, 11, -6}, {3, 1, 2}},
        {3, {1, 0, 1, -2}, {1}},     // needs the real cube root of a negative number
        {3, {1, 0, -3, 2}, {-2, 1}}, // double root 1 reported once
        {3, {2, 0, 0, 0}, {0}},
        {3, {1e-16, 1, -3, 2}, {2, 1}}, // negligible cubic term
        {4, {1, 0, -5, 0, 4}, {2, -2, 1, -1}},
        {4, {1, -10, 35, -50, 24}, {4, 1, 3, 2}}, // biquadratic after the shift by 5/2
        {4, {1e-31, 1, -6, 11, -6}, {3, 1, 2}},
        {4, {1, 0, 0, 0, 1}, {}},
        {5, {0, 1, 0, -5, 0, 4}, {2, -2, 1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.coefficients));
        expectRoots(rootsOf(c.degree, c.coefficients), c.roots);
    }
}

TEST(NumericRoots, FerrariFindsEveryRealRoot)
{
    const std::vector<std::vector<double>> rootSets = {
        {1, 2, 3, -4}, {-0.5, 0.25, 7, 1.5}, {-3, -2.5, 10, 0.1}};
    for (const auto &expected : rootSets) {
        std::vector<double> found = rootsOf(4, withRoots(expected));
        std::vector<double> sortedExpected = expected;
        std::sort(found.begin(), found.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        SCOPED_TRACE(testing::PrintToString(expected));
        expectRoots(found, sortedExpected);
    }
    // x^4 + x^2 - 2x with the complex pair of x^2 + x + 2: only 0 and 1 are real.
    std::vector<double> found = rootsOf(4, {1, 0, 1, -2, 0});
    std::sort(found.begin(), found.end());
    expectRoots(found, {0, 1});
}

TEST(NumericRoots, QuinticDeflatesTheRootBracketedFromZero)
{
    // A derivative root on either side of 0 may close the first bracket.
    const std::vector<double> expected = {0.5, -1, 2, 3, -4};
    std::vector<double> found = rootsOf(5, withRoots(expected));
    std::vector<double> sortedExpected = expected;
    std::sort(found.begin(), found.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    expectRoots(found, sortedExpected);

    // A single real root inside [0, 1], found through the bracket ending at 1.
    // (x - 0.25)(x^2 + 1)(x^2 + 4) = x^5 - 0.25x^4 + 5x^3 - 1.25x^2 + 4x - 1
    expectRoots(rootsOf(5, {1, -0.25, 5, -1.25, 4, -1}), {0.25});
}

TEST(NumericRoots, QuinticWithoutSignChangeFromZeroFindsNothing)
{
    // (x + 1)(x^2 + 1)(x^2 + 4): the root -1 is never bracketed from 0.
    EXPECT_TRUE(rootsOf(5, {1, 1, 5, 5, 4, 4}).empty());
}

TEST(NumericRoots, QuinticIterationEndsWhenValuesOverflow)
{
    // -1e200 x^5 + 1e150: scaling the kept end's value overflows to infinity, after which the
    // false-position steps no longer move.
    const std::vector<double> found = rootsOf(5, {-1e200, 0, 0, 0, 0, 1e150});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GE(found[0], 0.0);
    EXPECT_LE(found[0], 1.0);
}

TEST(NumericRoots, OtherDegreesAreInternalErrors)
{
    double roots[6];
    const double coefficients[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_INTERNAL_ERROR(RootOfPolynom(1, roots, coefficients), "RootOfPolynom", 37);
    EXPECT_INTERNAL_ERROR(RootOfPolynom(6, roots, coefficients), "RootOfPolynom", 37);
}

TEST(NumericRoots, SingleRootHelpers)
{
    EXPECT_DOUBLE_EQ(quadraticRoot(-3, 2, 1), 2);
    EXPECT_DOUBLE_EQ(quadraticRoot(-3, 2, -1), 1);
    EXPECT_DOUBLE_EQ(quadraticRoot(2, 1 + 5e-14, 1), -1); // rounding noise counts as a double root
    EXPECT_EQ(quadraticRoot(0, 1, 1), 3.40282347e38);

    EXPECT_NEAR(cubicRoot(-6, 11, -6), 3, 1e-12); // three real roots: the trigonometric form
    EXPECT_NEAR(cubicRoot(0, 1, -2), 1, 1e-12);
    EXPECT_NEAR(cubicRoot(0, -3, 2), -2, 1e-12); // double root: discriminant exactly 0
    EXPECT_NEAR(cubicRoot(0, 0, 8), -2, 1e-12);

    EXPECT_NEAR(cubeRoot(27), 3, 1e-14);
    EXPECT_NEAR(cubeRoot(-8), -2, 1e-14);
    EXPECT_EQ(cubeRoot(0), 0);
}

TEST(NumericRoots, NewtonQuarticCountsSteps)
{
    // x - 2 from 0: one exact step.
    double x = 0;
    EXPECT_EQ(newtonQuartic(x, 1e-12, -2, 1, 0, 0, 0), 1);
    EXPECT_EQ(x, 2);

    // x^2 - 2 from 1, with the tolerance taken by magnitude.
    x = 1;
    const int steps = newtonQuartic(x, -1e-12, -2, 0, 1, 0, 0);
    EXPECT_GT(steps, 2);
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);

    // A start value that already meets the tolerance reads like a failure.
    x = 2;
    EXPECT_EQ(newtonQuartic(x, 1e-12, -2, 1, 0, 0, 0), 0);
    EXPECT_EQ(x, 2);

    // x^2 + 1: a flat start fails at once, another start wanders until the step limit or a flat
    // point.
    x = 0;
    EXPECT_EQ(newtonQuartic(x, 1e-12, 1, 0, 1, 0, 0), 0);
    EXPECT_EQ(x, 0);
    x = 0.3;
    EXPECT_EQ(newtonQuartic(x, 1e-12, 1, 0, 1, 0, 0), 0);
}

TEST(NumericAngles, VectorAngleCoversTheFullTurn)
{
    struct Case
    {
        double dx, dy, angle;
    };
    const Case cases[] = {
        {0, 0, 3 * pi / 2},  {0, 2, pi / 2},     {0, -2, 3 * pi / 2},
        {3, 0, 0},           {-1, 0, pi},        {1, 1, pi / 4},
        {-1, 1, 3 * pi / 4}, {-1, -1, 5 * pi / 4}, {1, -1, 7 * pi / 4},
        {1, std::sqrt(3.0), pi / 3},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(vectorAngle(c.dx, c.dy), c.angle, 1e-15) << c.dx << ", " << c.dy;

    EXPECT_NEAR(lineAngle({1, 1}, {0, 2}), 3 * pi / 4, 1e-15);
    EXPECT_NEAR(lineAngle({1, 1}, {1, 1}), 3 * pi / 2, 1e-15);
}

TEST(NumericAngles, AngleInSweep)
{
    struct Case
    {
        double start, span, angle;
        bool inside;
    };
    const Case cases[] = {
        {0, pi / 2, -2 * pi, true},               // normalised by whole turns
        {0, pi / 2, pi / 4 + 2 * pi * 1e6, true}, // far away
        {0, pi / 2, pi, false},
        {0, pi / 2, pi / 2 + 1e-12, true}, // the far end has a small tolerance
        {0, pi / 2, pi / 2 + 1e-9, false},
        {1, 1, 1, true},
        {1, 1, 1 - 1e-12, false}, // the start has none
        {pi / 2, -pi / 2, 0, true}, // clockwise
        {pi / 2, -pi / 2, pi, false},
        {0, -pi / 2, 3 * pi / 2 + 0.1, true},
        {0, 7.0, 4.0, true},
        {1, -7.0, 0.5, true},
        {0, pi / 2, INFINITY, false},
        {0, pi / 2, NAN, false},
        {INFINITY, pi / 2, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(angleInSweep(c.start, c.span, c.angle), c.inside)
            << c.start << ", " << c.span << ", " << c.angle;
}

TEST(NumericAngles, ProjectOnRightAngleSnapsToTheNearestAxis)
{
    const C_point base(1, 1);
    auto polar = [&](double degrees, double r) {
        const double a = degrees * pi / 180;
        return C_point(base.x + r * std::cos(a), base.y + r * std::sin(a));
    };
    struct Case
    {
        C_point point;
        double ref;
        C_point expected;
    };
    const double c30 = 2 * std::cos(pi / 6), c40 = 2 * std::cos(2 * pi / 9);
    const Case cases[] = {
        {polar(30, 2), 0, {1 + c30, 1}},
        {polar(50, 2), 0, {1, 1 + c40}},
        {polar(-170, 2), 0, {1 - 2 * std::cos(pi / 18), 1}},
        {polar(30 + 90 * 4, 2), 0, {1 + c30, 1}},
        {polar(60, 2), pi / 6 + 2 * pi, polar(30, c30)},
        {polar(100, 2), pi / 6, polar(120, 2 * std::cos(pi / 9))},
        {base, 0.3, base},
    };
    for (const Case &c : cases) {
        const C_point p = projectOnRightAngle(base, c.point, c.ref);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12) << c.point;
        EXPECT_NEAR(p.y, c.expected.y, 1e-12) << c.point;
    }
}

TEST(NumericGeometry, CircleCentreThroughThreePoints)
{
    C_point centre;
    EXPECT_EQ(circleCentre3Points(0, 0, 2, 0, 0, 2, centre), 0);
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, 1, 1e-12);

    EXPECT_EQ(circleCentre3Points(5 + 3, -2, 5, -2 + 3, 5 - 3, -2, centre), 0);
    EXPECT_NEAR(centre.x, 5, 1e-12);
    EXPECT_NEAR(centre.y, -2, 1e-12);

    // Collinear and coincident points leave the centre as it was.
    centre.set(7, 7);
    EXPECT_EQ(circleCentre3Points(0, 0, 1, 1, 3, 3, centre), 1);
    EXPECT_EQ(circleCentre3Points(1, 2, 1, 2, 4, 0, centre), 1);
    EXPECT_EQ(centre.x, 7);
    EXPECT_EQ(centre.y, 7);
}

TEST(NumericTiming, SleepAtLeastWaitsHalfASecond)
{
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(sleepAtLeast(0), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}

TEST(NumericDashes, DivisionsFillTheLineWithWholePeriods)
{
    struct Case
    {
        C_dash_division division;
        std::uint32_t count;
        double dash, gap, dot;
        double gapsPerPeriod, dotsPerPeriod;
    };
    const Case cases[] = {
        {C_dash_division::dashed(3, 1), 1, 4 / 7.0, 3 / 7.0, 0, 1, 0},
        {C_dash_division::dashed(-70.5, 0), 10, 4 / 7.0 / 10, 3 / 7.0 / 10, 0, 1, 0},
        {C_dash_division::dashDot(92.5, 2), 10, 6 / 9.2 / 10, 1.5 / 9.2 / 10, 0.2 / 9.2 / 10, 2, 1},
        {C_dash_division::dashDotDot(33, 0), 3, 6 / 10.9 / 3, 1.5 / 10.9 / 3, 0.2 / 10.9 / 3, 3, 2},
        {C_dash_division::dashDotDot(33, 5), 5, 6 / 10.9 / 5, 1.5 / 10.9 / 5, 0.2 / 10.9 / 5, 3, 2},
        {C_dash_division::sparse(24, 2, 0), 5, 0.3 / 2.3 / 5, 2 / 2.3 / 5, 0, 1, 0},
    };
    for (const Case &c : cases) {
        const C_dash_division &d = c.division;
        SCOPED_TRACE(testing::Message() << "count " << c.count << " dash " << c.dash);
        EXPECT_EQ(d.count, c.count);
        EXPECT_NEAR(d.dash, c.dash, 1e-15);
        EXPECT_NEAR(d.gap, c.gap, 1e-15);
        EXPECT_NEAR(d.dot, c.dot, 1e-15);
        EXPECT_EQ(d.halfDash, d.dash / 2);
        // The periods cover the line exactly.
        EXPECT_NEAR(d.count * (d.dash + c.gapsPerPeriod * d.gap + c.dotsPerPeriod * d.dot), 1.0,
                    1e-12);
    }
}

TEST(NumericDashes, ZeroCountIsOneSolidDash)
{
    for (const C_dash_division &d :
         {C_dash_division::dashed(0, 0), C_dash_division::dashDot(9.1, 0),
          C_dash_division::dashDotDot(-10.8, 0), C_dash_division::sparse(4, 2, 0)}) {
        EXPECT_EQ(d.count, 0u);
        EXPECT_EQ(d.dash, 1.0);
        EXPECT_EQ(d.halfDash, 0.5);
        EXPECT_EQ(d.gap, 0.0);
        EXPECT_EQ(d.dot, 0.0);
    }
}
