/*
 * Derives from the type and axis angles in the settings how circles and lengths in the three axis
 * planes appear on the sheet, and converts points between sheet and plane. compute stores the
 * ratios, factors and matrices, and the conversions, axisMask and ellipseAxes work from these
 * stored values. getPlaneAxisAngles, getPlaneAngleOf and snapToAxis read the settings anew, so
 * compute has to run after a change of type or angles for the two to agree. One shared object,
 * built on first use, holds this state.
 */
#include "settings/axonometry.h"

#include "foundation/numeric.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using std::numbers::pi;

// The fixed isometry: its axes and the ellipse ratio it has always drawn with (a little below
// the square root of 3).
constexpr int16_t isometryType = 1;
constexpr double isometryAngleI = pi / 6;
constexpr double isometryAngleJ = 5 * pi / 6;
constexpr double isometryAngleK = pi / 2;
constexpr double isometryRatio = 1.73195347;

// Type 3 orients the ellipses of its planes by fixed directions.
constexpr int16_t fixedAnglesType = 3;
constexpr double fixedPlaneAngles[3] = {0.9162978572970231, 1.9228404207581253,
                                        -0.00767309865117758};

constexpr double axisTolerance = 1e-6;
constexpr double angleTolerance = 1e-5;

std::unique_ptr<C_axonometry> instance;

// The ellipse ratio and the foreshortening that belong to a product of two tangents: the circle
// of the plane is seen at the angle asin(sqrt(product)). A product outside 0..1 (axis angles that
// no view of three perpendicular axes gives) leaves the axis unshortened.
struct C_foreshortening
{
    double ratio = 1.0;
    double scale = 1.0;
};

C_foreshortening foreshorteningOf(double tangentProduct)
{
    C_foreshortening result;
    // Written as a negation so that NaN, which fails both comparisons, also leaves with ratio and
    // factor 1.
    if (!(tangentProduct >= 0.0 && tangentProduct <= 1.0))
        return result;
    const double seen = std::asin(std::sqrt(tangentProduct));
    // A product of 0 gives a sine of 0; the ratio then stays 1 instead of being divided by zero.
    if (std::sin(seen) != 0.0)
        result.ratio = 1.0 / std::sin(seen);
    if (std::cos(seen) != 0.0)
        result.scale = std::cos(seen);
    return result;
}

C_point direction(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// The linear map whose columns are the two vectors.
C_matrix columns(const C_point &first, const C_point &second)
{
    C_matrix m;
    m.setRows(first.x, second.x, 0.0, first.y, second.y, 0.0);
    return m;
}

bool near(double angle, double target)
{
    return std::fabs(angle - target) <= angleTolerance;
}

} // namespace

C_axonometry::C_axonometry()
{
    compute();
}

void C_axonometry::compute()
{
    C_defaults &s = settings();
    if (s.getAxonometryType() == isometryType) {
        s.setAxonometryAngleI(isometryAngleI);
        s.setAxonometryAngleJ(isometryAngleJ);
        s.setAxonometryAngleK(isometryAngleK);
        ratio[0] = ratio[1] = ratio[2] = isometryRatio;
        scaleI = scaleJ = scaleK = 1.0;
    } else {
        // The angle of axis k is not used here. With i at 30 and j at 150 degrees, alpha, beta and
        // gamma are all 30 degrees and the three products 1/3; the circle is seen at about 35.26
        // degrees, which gives a ratio of about 1.732 and a factor of about 0.816.
        const double alpha = std::fabs(pi - s.getAxonometryAngleJ());
        const double beta = std::fabs(s.getAxonometryAngleI());
        const double gamma = std::fabs(pi / 2 - alpha - beta);
        const C_foreshortening first = foreshorteningOf(std::tan(alpha) * std::tan(gamma));
        const C_foreshortening second = foreshorteningOf(std::tan(beta) * std::tan(gamma));
        const C_foreshortening third = foreshorteningOf(std::tan(alpha) * std::tan(beta));
        ratio[0] = first.ratio;
        ratio[1] = second.ratio;
        ratio[2] = third.ratio;
        // The product of a plane gives the factor of the axis outside it: plane 5 holds i and k,
        // so its product gives the factor of j.
        scaleJ = first.scale;
        scaleI = second.scale;
        scaleK = third.scale;
    }

    // Read only now, because type 1 has just written its own angles. The loop below also needs the
    // factors from above, since planeScales answers them.
    const double i = s.getAxonometryAngleI();
    const double j = s.getAxonometryAngleJ();
    for (int index = 0; index < 3; ++index) {
        const C_point angles = getPlaneAxisAngles(index == 0 ? 5 : index == 1 ? 6 : 7);
        const C_point scales = planeScales(index);
        planeMatrix[index] = columns(direction(angles.x) * scales.x,
                                     direction(angles.y) * scales.y);
        planeInverse[index] = C_matrix::inverse(planeMatrix[index]);
    }
    workMatrix[0] = planeMatrix[0];
    // Plane 6 works with j reversed as its first axis and the vertical of the sheet as its second,
    // whatever the angle of k; plane 7 takes i before j. Both differ from planeMatrix, so
    // coordinates made with one set must not go back through the other.
    workMatrix[1] = columns(direction(j) * -scaleJ, C_point(0.0, 1.0) * scaleK);
    workMatrix[2] = columns(direction(i) * scaleI, direction(j) * scaleJ);
    for (int index = 0; index < 3; ++index)
        workInverse[index] = C_matrix::inverse(workMatrix[index]);
}

void C_axonometry::setMode(int16_t m)
{
    // While the hook runs, getMode still answers the old mode.
    viewHooks().setGridAxonometricMode(m);
    mode = m;
}

C_point C_axonometry::getPlaneAxisAngles(int code) const
{
    const C_defaults &s = settings();
    const double i = s.getAxonometryAngleI();
    const double j = s.getAxonometryAngleJ();
    const double k = s.getAxonometryAngleK();
    switch (planeIndex(code)) {
    case 0:
        return {i, k};
    case 1:
        return {k, j};
    default:
        return {j, i};
    }
}

// The order has to match getPlaneAxisAngles, because compute multiplies the two pair by pair; a
// swap here would shorten the wrong axis.
C_point C_axonometry::planeScales(int index) const
{
    switch (index) {
    case 0:
        return {scaleI, scaleK};
    case 1:
        return {scaleK, scaleJ};
    default:
        return {scaleJ, scaleI};
    }
}

double C_axonometry::getPlaneAngleOf(int code) const
{
    const C_defaults &s = settings();
    const int index = planeIndex(code);
    if (s.getAxonometryType() == fixedAnglesType)
        return fixedPlaneAngles[index];
    const double normalAxis = index == 0   ? s.getAxonometryAngleJ()
                              : index == 1 ? s.getAxonometryAngleI()
                                           : s.getAxonometryAngleK();
    // The long axis of the ellipse lies across the normal axis, hence the quarter turn: plane 7
    // with k at 90 degrees gives 180 degrees, a level long axis.
    return normalAxis + pi / 2;
}

C_point C_axonometry::viewToPlane(const C_point &point, int code) const
{
    return getPlaneInverseOf(code).transform(point);
}

C_point C_axonometry::planeToView(const C_point &point, int code) const
{
    return getPlaneMatrixOf(code).transform(point);
}

C_point C_axonometry::planeVector(const C_point &a, const C_point &b, int code) const
{
    return viewToPlane(b, code) - viewToPlane(a, code);
}

// v = s e1 + t e2 over the plane's unit axis directions, solved by Cramer's rule.
C_point C_axonometry::snapToAxis(const C_point &base, const C_point &cursor) const
{
    const C_point angles = getPlaneAxisAngles(plane);
    // The directions are taken without foreshortening, so s and t are lengths on the sheet and can
    // be compared.
    const C_point e1 = direction(angles.x);
    const C_point e2 = direction(angles.y);
    const double determinant = e1.x * e2.y - e1.y * e2.x;
    if (determinant == 0.0)
        return cursor;
    const C_point v = cursor - base;
    const double s = (v.x * e2.y - v.y * e2.x) / determinant;
    const double t = (e1.x * v.y - e1.y * v.x) / determinant;
    // Drops the smaller part, which moves the cursor parallel to the other axis, not at right
    // angles to the chosen one. With axes at 30 and 90 degrees and v = (2, 3), s is about 2.31 and
    // t about 1.85, so the result is base + (2, 1.15).
    return std::fabs(s) <= std::fabs(t) ? base + e2 * t : base + e1 * s;
}

C_point C_axonometry::ellipseAxes(const C_point &centre, const C_point &point, double rotation,
                                  int code) const
{
    C_matrix unrotate;
    unrotate.setRotation(-rotation);
    const C_point p = unrotate.transform(point - centre);
    const double theta = vectorAngle(p.x, p.y);
    const double f = getPlaneRatioOf(code);
    // On an axis of the ellipse the sine or cosine of t below would be zero or close to it, so one
    // semi-axis is read from the point and the other follows from the ratio.
    if (near(theta, 0.0) || near(theta, pi) || near(theta, 2 * pi)) {
        const double a = std::fabs(p.x);
        return {a, a / f};
    }
    if (near(theta, pi / 2) || near(theta, 3 * pi / 2)) {
        const double b = std::fabs(p.y);
        return {f * b, b};
    }
    // t is the parameter of the point (a cos t, b sin t), not its direction: with a = f b, tan t
    // is f tan theta. For f = 2 and p = (2, 1), t is 45 degrees, a about 2.83 and b about 1.41.
    const double t = vectorAngle(std::cos(theta), f * std::sin(theta));
    return {std::fabs(p.x / std::cos(t)), std::fabs(p.y / std::sin(t))};
}

// A segment along a plane's second axis has no first coordinate in that plane: plane 7 tests
// axis i, plane 6 axis j, plane 5 axis k.
int C_axonometry::axisMask(const C_line_geometry &segment) const
{
    static constexpr int planes[3] = {7, 6, 5};
    int mask = 0;
    for (int bit = 0; bit < 3; ++bit) {
        const C_point d = planeVector(segment.p1, segment.p2, planes[bit]);
        // The tolerance is a length in plane coordinates, not an angle. The test of d.y keeps a
        // segment without length from counting as running along an axis.
        if (std::fabs(d.x) < axisTolerance && d.y != 0.0)
            mask |= 1 << bit;
    }
    return mask;
}

C_axonometry &axonometry()
{
    if (!instance)
        instance = std::make_unique<C_axonometry>();
    return *instance;
}

void resetAxonometry()
{
    // References got from axonometry() are invalid after this. The next call builds a new object,
    // with mode 0 and plane 5 again.
    instance.reset();
}
