/*
 * Checks root finding for polynomials of degree 2 to 5, the single-root and Newton helpers,
 * sorting of parameters, angles and sweeps, projection, circle centres, a minimum sleep and the
 * division of lines into dashes. The polynomial tests go through rootsOf and expectRoots. Small
 * cases list their roots in the exact order expected; for quartics and quintics, KnownRoots builds
 * the coefficients from chosen roots, and both sides are sorted before comparing. The other tests
 * feed tables of inputs and expected results to one function at a time.
 */
#include "foundation/numeric.h"

#include "support/error_trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Coefficients come highest power first, degree + 1 of them. Five places are enough for the
// largest degree accepted, and the result keeps the order in which the roots were written.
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
        // Multiplies the polynomial by (x - r) in place. Going from the back, c[i - 1] still holds
        // its old value when c[i] needs it. For roots 1 and 2: {1} becomes {1, -1}, then {1, -1,
        // 0} turns into {1, -3, 2}.
        for (size_t i = c.size() - 1; i > 0; --i)
            c[i] -= r * c[i - 1];
    }
    return c;
}

// Compares by position, so both sides need the same order. The size is asserted first to keep the
// loop within both vectors.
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
    // Order is part of the result: a quadratic gives the larger root first, and 4, 1, 3, 2 is the
    // symmetric order 2, -2, 1, -1 as it looks after the shift, with offsets 1.5, -1.5, 0.5, -0.5
    // from 5/2. A zero or negligible leading coefficient drops to the next lower degree, so {0, 2,
    // -4} is solved as 2x - 4. A repeated root is reported once.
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

// A polynomial given by its real roots and its complex pairs re +- i im, times a factor.
struct KnownRoots
{
    std::vector<double> real;
    std::vector<std::pair<double, double>> pairs;
    // Scales all coefficients without moving a root, so the solver is also tried on polynomials
    // that are not monic.
    double factor = 1.0;

    std::vector<double> coefficients() const
    {
        std::vector<double> c = withRoots(real);
        for (const auto &[re, im] : pairs) {
            // A pair re +- i im is the real quadratic x^2 - 2 re x + re^2 + im^2. For -0.5 and
            // sqrt(1.75) that is x^2 + x + 2; times x^2 - x, from the roots 0 and 1, it gives x^4
            // + x^2 - 2x.
            const double quadratic[3] = {1, -2 * re, re * re + im * im};
            // Multiplying by a quadratic raises the degree by 2. The products are summed into a
            // separate vector because each c[i] is needed three times.
            std::vector<double> product(c.size() + 2, 0.0);
            for (size_t i = 0; i < c.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    product[i + k] += c[i] * quadratic[k];
            c = product;
        }
        for (double &value : c)
            value *= factor;
        return c;
    }
};

// Real roots at least 0.1 apart in [-5, 5], complex pairs for the rest of the degree.
KnownRoots randomKnownRoots(std::mt19937 &random)
{
    std::uniform_real_distribution<double> place(-5, 5), imaginary(0.1, 3), factor(-4, 4);
    const int degree = 4 + static_cast<int>(random() % 2);
    // Removes an even number of real roots, since complex ones come in pairs: degree 4 leaves 4, 2
    // or 0 real roots and degree 5 leaves 5, 3 or 1.
    const int realCount = degree - 2 * static_cast<int>(random() % (degree / 2 + 1));
    KnownRoots known;
    // Candidates too close to an earlier root are drawn again, because nearly equal roots cannot
    // be found to 1e-9. The loop ends easily: four placed roots block at most 0.8 of a range 10
    // wide. Imaginary parts of at least 0.1 likewise keep the pairs off the real axis.
    while (static_cast<int>(known.real.size()) < realCount) {
        const double r = place(random);
        if (std::none_of(known.real.begin(), known.real.end(),
                         [r](double other) { return std::fabs(other - r) < 0.1; }))
            known.real.push_back(r);
    }
    for (int i = realCount; i < degree; i += 2)
        known.pairs.emplace_back(place(random), imaginary(random));
    known.factor = factor(random);
    return known;
}

TEST(NumericRoots, QuarticsAndQuinticsAnswerEveryRealRootAndNothingElse)
{
    std::vector<KnownRoots> cases = {
        {{1, 2, 3, -4}, {}},
        {{-0.5, 0.25, 7, 1.5}, {}},
        {{-3, -2.5, 10, 0.1}, {}},
        {{0, 1}, {{-0.5, std::sqrt(1.75)}}}, // x^4 + x^2 - 2x
        // Cases where the resolvent root chosen by size, or a small E taken for 0, gave numbers
        // that are no roots and lost the true ones.
        {{1.4, 1.7}, {{0, 0.1}}},
        {{-4.6, -4.1}, {{-4.7, 0.3}}},
        {{0.1, 0.5}, {{2.6, 0.3}}},
        {{3.8, 4, 4.2, 4.6}, {}},
        {{-2.9, -2.7, -2.4, -2}, {}},
        // Quintics whose roots lie on both sides of 0, or that change sign nowhere between 0 and
        // a turning point, or with every root in [0, 1].
        {{0.5, -1, 2, 3, -4}, {}},
        {{0.25}, {{0, 1}, {0, 2}}},
        {{-1}, {{0, 1}, {0, 2}}},
        {{0, 0.3, 0.6}, {{-4.7, 0.4}}},
        {{0.1, 0.4, 1}, {{2.9, 0.1}}},
        {{0.2, 0.4, 0.6, 1, 0}, {}},
        {{0.3, 0.5, 0.7, 1, 0}, {}},
        {{-2.7}, {{3.4, 2.8}, {-2.5, 2.2}}},
        {{1.6}, {{1, 1.2}, {-1.9, 2.5}}},
    };
    // The fixed seed repeats the same random cases on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(48);
    for (int i = 0; i < 40; ++i)
        cases.push_back(randomKnownRoots(random));

    for (const KnownRoots &known : cases) {
        const std::vector<double> c = known.coefficients();
        SCOPED_TRACE(testing::PrintToString(known.real) + " pairs " +
                     testing::PrintToString(known.pairs));
        std::vector<double> found = rootsOf(static_cast<int>(c.size()) - 1, c);
        std::vector<double> expected = known.real;
        // Only the set of roots matters here, not the order the solver gives them in.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        expectRoots(found, expected);

        // Those of a quintic within an interval alone.
        if (c.size() != 6)
            continue;
        double roots[5];
        // The result is not sorted here, while expected is, so quinticRootsBetween has to deliver
        // its roots in ascending order. For the roots 0.5, -1, 2, 3, -4 only 0.5 lies within the
        // bounds.
        found.assign(roots, roots + quinticRootsBetween(c.data(), -0.55, 1.55, roots));
        std::erase_if(expected, [](double r) { return r < -0.55 || r > 1.55; });
        expectRoots(found, expected);
    }
}

TEST(NumericRoots, QuinticOfHugeOrUndefinedCoefficientsEnds)
{
    // -1e200 x^5 + 1e150 has its one root at 1e-10.
    const std::vector<double> found = rootsOf(5, {-1e200, 0, 0, 0, 0, 1e150});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0], 1e-10, 1e-24);

    // For these inputs the call has to return, and what it returns must be finite; whether the
    // numbers are roots is not asked. With an undefined constant term there must be none at all.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(rootsOf(5, {1, 0, 0, 0, 0, nan}).empty());
    for (const std::vector<double> &c :
         {std::vector<double>{1e300, -1e300, 1e300, -1e300, 1e300, -1e300},
          std::vector<double>{1e-300, 1e300, 0, 0, 0, -1}, std::vector<double>{1, inf, 0, 0, 0, -1},
          std::vector<double>{nan, 1, 2, 3, 4, 5}})
        for (double root : rootsOf(5, c))
            EXPECT_TRUE(std::isfinite(root)) << testing::PrintToString(c);
}

TEST(NumericRoots, OtherDegreesAreInternalErrors)
{
    // Both arrays are large enough for degree 6, so the refused calls have valid memory to point
    // at.
    double roots[6];
    const double coefficients[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_INTERNAL_ERROR(RootOfPolynom(1, roots, coefficients), "RootOfPolynom", 37);
    EXPECT_INTERNAL_ERROR(RootOfPolynom(6, roots, coefficients), "RootOfPolynom", 37);
}

TEST(NumericRoots, SingleRootHelpers)
{
    // The arguments are p and q of x^2 + px + q, and the sign picks the larger or the smaller
    // root. Without a real root, as for x^2 + 1, a huge number comes back in place of a root, so a
    // caller has to test for it.
    EXPECT_DOUBLE_EQ(quadraticRoot(-3, 2, 1), 2);
    EXPECT_DOUBLE_EQ(quadraticRoot(-3, 2, -1), 1);
    EXPECT_DOUBLE_EQ(quadraticRoot(2, 1 + 5e-14, 1), -1); // rounding noise counts as a double root
    EXPECT_EQ(quadraticRoot(0, 1, 1), 3.40282347e38);

    // Solves x^3 + ax^2 + bx + c for one real root, the one that comes first in the table of
    // ClosedFormsKeepTheirRootOrder: 3 out of 1, 2, 3, and -2 rather than the double root 1.
    EXPECT_NEAR(cubicRoot(-6, 11, -6), 3, 1e-12); // three real roots: the trigonometric form
    EXPECT_NEAR(cubicRoot(0, 1, -2), 1, 1e-12);
    EXPECT_NEAR(cubicRoot(0, -3, 2), -2, 1e-12); // double root: discriminant exactly 0
    EXPECT_NEAR(cubicRoot(0, 0, 8), -2, 1e-12);

    EXPECT_NEAR(cubeRoot(27), 3, 1e-14);
    // A negative argument needs its sign handled apart, since std::pow gives NaN for a negative
    // base with a fractional exponent.
    EXPECT_NEAR(cubeRoot(-8), -2, 1e-14);
    EXPECT_EQ(cubeRoot(0), 0);
}

TEST(NumericRoots, NewtonQuarticCountsSteps)
{
    // x - 2 from 0: one exact step.
    double x = 0;
    // Coefficients run from the constant term upwards, the reverse of RootOfPolynom. x is both
    // start value and result, and the return value counts the steps, with 0 for failure.
    EXPECT_EQ(newtonQuartic(x, 1e-12, -2, 1, 0, 0, 0), 1);
    EXPECT_EQ(x, 2);

    // x^2 - 2 from 1, with the tolerance taken by magnitude.
    x = 1;
    const int steps = newtonQuartic(x, -1e-12, -2, 0, 1, 0, 0);
    // From 1 the steps go to 1.5 and then about 1.4167, still 0.0025 off, so two steps cannot meet
    // the tolerance.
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

TEST(SortParameters, Ascending)
{
    double values[] = {0.7, 0.2, 1.5, 0.2, 9.0};
    // The second argument is the index of the last value, not the number of values: 4 sorts all
    // five.
    sortParameters(values, 4);
    const double expected[] = {0.2, 0.2, 0.7, 1.5, 9.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(values[i], expected[i]);
}

TEST(NumericAngles, VectorAngleCoversTheFullTurn)
{
    struct Case
    {
        double dx, dy, angle;
    };
    // Angles run counterclockwise from the positive x axis and stay within one turn from 0, never
    // negative. The zero vector has no direction and gets 3 pi / 2, the same as one pointing
    // straight down.
    const Case cases[] = {
        {0, 0, 3 * pi / 2},  {0, 2, pi / 2},     {0, -2, 3 * pi / 2},
        {3, 0, 0},           {-1, 0, pi},        {1, 1, pi / 4},
        {-1, 1, 3 * pi / 4}, {-1, -1, 5 * pi / 4}, {1, -1, 7 * pi / 4},
        {1, std::sqrt(3.0), pi / 3},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(vectorAngle(c.dx, c.dy), c.angle, 1e-15) << c.dx << ", " << c.dy;

    // The direction goes from the first point to the second, here (-1, 1). Coincident points are
    // the zero vector again.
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
    // The sign of the span gives the direction. From 0 over -pi/2 the sweep ends at 3 pi / 2, so 3
    // pi / 2 + 0.1 lies inside it. A span of 7 exceeds a full turn of about 6.283 and takes in
    // every finite angle, whereas infinite or undefined input is never inside.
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
    // The axes lie at ref plus multiples of 90 degrees, and the point is dropped at a right angle
    // onto the nearest. With ref 30 degrees, a point at 100 degrees goes to the axis at 120, which
    // is 20 degrees away, and keeps 2 cos 20 of its length 2. A point equal to base has no
    // direction and stays put.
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
    // Takes three x, y pairs and answers 0 with the centre set, or 1 when no circle passes through
    // the points.
    EXPECT_EQ(circleCentre3Points(0, 0, 2, 0, 0, 2, centre), 0);
    EXPECT_NEAR(centre.x, 1, 1e-12);
    EXPECT_NEAR(centre.y, 1, 1e-12);

    // Points to the right of, above and to the left of (5, -2), each 3 away, so the centre is
    // known beforehand.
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
    // Even a request of 0 waits half a second, which this test therefore takes at least. The
    // steady clock is unaffected by changes to the system time.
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
    // Lengths are fractions of the whole line. A dash-dot period measures 6 + 2 * 1.5 + 0.2 = 9.2,
    // so a line of 92.5 takes 10 whole ones, stretched slightly to fit. The sign of the length is
    // ignored, and the last argument is a lower limit for the count: 33 / 10.9 gives 3 periods,
    // but 5 when 5 are demanded.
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
    // Lines shorter than one period, such as 9.1 against 9.2, get no periods when the lower limit
    // is 0. A caller must treat count 0 as a single dash over the full length; a loop running
    // count times would draw nothing.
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
