/*
 * Checks the axonometry object against the settings it draws on, for the fixed types 1 and 3 and
 * for type 0, which derives its values from the three axis angles. A test writes the settings
 * first, then takes the object from axonometry() and compares ratios, scales, matrices and angles
 * with values worked out by trigonometry. Plane 5 spans axes i and k, plane 6 k and j, plane 7 j
 * and i, and pairs of answers follow that order. Some methods take the plane as an argument, while
 * others use the one last given to setPlane.
 */
#include "settings/axonometry.h"

#include "settings/settings.h"
#include "support/angles.h"
#include "support/point_checks.h"
#include "support/recording_view_hooks.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

class AxonometryTest : public TempInstallation
{
protected:
    // A general axonometry: axis i at 20 degrees, j at 140 degrees, k upright.
    static void useGeneralAxes()
    {
        C_defaults &s = settings();
        s.setAxonometryType(0);
        // The angles give three different slopes: i rises 20 degrees, j rises 180 - 140 = 40, and
        // 90 - 20 - 40 = 30 remains. A mix-up of axes or planes therefore changes the result,
        // which equal isometric angles would hide.
        s.setAxonometryAngleI(20 * degree);
        s.setAxonometryAngleJ(140 * degree);
        s.setAxonometryAngleK(90 * degree);
    }
};

TEST_F(AxonometryTest, FixedIsometryOverwritesTheAnglesAndKeepsItsRatio)
{
    C_defaults &s = settings();
    s.setAxonometryType(1);
    s.setAxonometryAngleI(0.1);
    s.setAxonometryAngleJ(0.2);
    s.setAxonometryAngleK(0.3);
    // This call has to follow the setters: fetching the object is what replaces 0.1, 0.2 and 0.3
    // in the settings with 30, 150 and 90 degrees.
    const C_axonometry &axo = axonometry();

    EXPECT_EQ(s.getAxonometryAngleI(), pi / 6);
    EXPECT_EQ(s.getAxonometryAngleJ(), 5 * pi / 6);
    EXPECT_EQ(s.getAxonometryAngleK(), pi / 2);
    // The fixed ratio is slightly below root three (1.7320508), so the exact comparison tells it
    // from a computed one.
    for (int plane : {5, 6, 7})
        EXPECT_EQ(axo.getPlaneRatioOf(plane), 1.73195347);
    EXPECT_EQ(axo.getMode(), 0);
    EXPECT_EQ(axo.getPlane(), 5);
    EXPECT_EQ(axo.getPlaneScales(), C_point(1.0, 1.0));
}

TEST_F(AxonometryTest, TrueIsometryGivesRootThreeAndRootTwoThirds)
{
    // Only the type is set, so the expected values also depend on the default angles being
    // isometric. Each slope is then 30 degrees, the product of two tangents is 1/3, the ratio is 1
    // / sqrt(1/3) and each scale is sqrt(1 - 1/3).
    settings().setAxonometryType(0);
    C_axonometry &axo = axonometry();
    for (int plane : {5, 6, 7}) {
        EXPECT_NEAR(axo.getPlaneRatioOf(plane), std::sqrt(3.0), 1e-12);
        axo.setPlane(static_cast<int16_t>(plane));
        expectNear(axo.getPlaneScales(), C_point(std::sqrt(2.0 / 3), std::sqrt(2.0 / 3)));
    }
}

// With alpha = 40, beta = 20 and gamma = 30 degrees each plane's circle is seen at the angle
// whose sine is the root of the two tangents' product.
TEST_F(AxonometryTest, GeneralAxesForeshortenEachAxisByItsOwnFactor)
{
    useGeneralAxes();
    C_axonometry &axo = axonometry();
    const double tanA = std::tan(40 * degree);
    const double tanB = std::tan(20 * degree);
    const double tanG = std::tan(30 * degree);
    // An axis shrinks by the two tangents that also give the ratio of the plane perpendicular to
    // it. For j, 0.839 * 0.577 = 0.484, so its scale is about 0.718 and the ratio of plane 5 about
    // 1.437.
    const double scaleJ = std::sqrt(1 - tanA * tanG);
    const double scaleI = std::sqrt(1 - tanB * tanG);
    const double scaleK = std::sqrt(1 - tanA * tanB);

    EXPECT_NEAR(axo.getPlaneRatioOf(5), 1 / std::sqrt(tanA * tanG), 1e-12);
    EXPECT_NEAR(axo.getPlaneRatioOf(6), 1 / std::sqrt(tanB * tanG), 1e-12);
    EXPECT_NEAR(axo.getPlaneRatioOf(7), 1 / std::sqrt(tanA * tanB), 1e-12);
    expectNear(axo.getPlaneScales(), C_point(scaleI, scaleK));
    axo.setPlane(6);
    expectNear(axo.getPlaneScales(), C_point(scaleK, scaleJ));
    axo.setPlane(7);
    expectNear(axo.getPlaneScales(), C_point(scaleJ, scaleI));

    // The plane matrix takes the unit vectors of the plane to its foreshortened axes.
    expectNear(axo.planeToView({1, 0}, 5),
               C_point(std::cos(20 * degree), std::sin(20 * degree)) * scaleI);
    expectNear(axo.planeToView({0, 1}, 5), C_point(0, 1) * scaleK);
    // Axis k is the second direction of plane 5 but the first of plane 6, so here {1, 0} goes
    // upright.
    expectNear(axo.planeToView({1, 0}, 6), C_point(0, 1) * scaleK);
    expectNear(axo.planeToView({0, 1}, 6),
               C_point(std::cos(140 * degree), std::sin(140 * degree)) * scaleJ);
}

TEST_F(AxonometryTest, PlaneCoordinatesGoThereAndBack)
{
    useGeneralAxes();
    const C_axonometry &axo = axonometry();
    const C_point p(12.5, -7.25);
    for (int plane : {5, 6, 7}) {
        expectNear(axo.planeToView(axo.viewToPlane(p, plane), plane), p);
        // The start p cancels out: only the displacement between the two view points is turned
        // back into plane coordinates.
        expectNear(axo.planeVector(p, p + axo.planeToView({3, 4}, plane), plane), C_point(3, 4));
    }
}

TEST_F(AxonometryTest, AnyOtherPlaneCodeIsPlaneSeven)
{
    useGeneralAxes();
    C_axonometry &axo = axonometry();
    EXPECT_EQ(axo.getPlaneRatioOf(3), axo.getPlaneRatioOf(7));
    // Guards the line above, which would prove nothing if all planes had the same ratio.
    EXPECT_NE(axo.getPlaneRatioOf(3), axo.getPlaneRatioOf(5));
    const C_matrix &zero = axo.getPlaneMatrixOf(0);
    const C_matrix &seven = axo.getPlaneMatrixOf(7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(zero.m[r][c], seven.m[r][c]);
    EXPECT_EQ(axo.getPlaneAxisAngles(3), C_point(140 * degree, 20 * degree));
    axo.setPlane(3);
    EXPECT_EQ(axo.getPlaneRatio(), axo.getPlaneRatioOf(7));
}

// Axes that no view of three perpendicular axes shows would need the root of a negative number
// or the arcsine of more than 1: such an axis stays unshortened instead of becoming NaN.
TEST_F(AxonometryTest, ImpossibleAxisAnglesLeaveTheAxesUnshortened)
{
    C_defaults &s = settings();
    s.setAxonometryType(0);
    s.setAxonometryAngleI(80 * degree);
    s.setAxonometryAngleJ(100 * degree);
    C_axonometry &axo = axonometry();
    for (int plane : {5, 6, 7}) {
        EXPECT_TRUE(std::isfinite(axo.getPlaneRatioOf(plane)));
        axo.setPlane(static_cast<int16_t>(plane));
        const C_point scales = axo.getPlaneScales();
        EXPECT_TRUE(std::isfinite(scales.x) && std::isfinite(scales.y));
        const C_point p = axo.viewToPlane({3, 4}, plane);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // With slopes of 80 degrees for i and j the remainder is 90 - 160 = -70, so the product of
    // tangents for plane 5 is negative and the ratio falls back to 1.
    EXPECT_EQ(axo.getPlaneRatioOf(5), 1.0);
}

TEST_F(AxonometryTest, PlaneAnglesAreFixedForTypeThreeAndNormalAxesOtherwise)
{
    useGeneralAxes();
    const C_axonometry &axo = axonometry();
    // The angle is that of the axis outside the plane plus a quarter turn: j for plane 5, i for
    // plane 6, k for plane 7.
    EXPECT_DOUBLE_EQ(axo.getPlaneAngleOf(5), 140 * degree + pi / 2);
    EXPECT_DOUBLE_EQ(axo.getPlaneAngleOf(6), 20 * degree + pi / 2);
    EXPECT_DOUBLE_EQ(axo.getPlaneAngleOf(7), 90 * degree + pi / 2);
    // The new type shows through the reference already held, without another call of axonometry().
    settings().setAxonometryType(3);
    EXPECT_EQ(axo.getPlaneAngleOf(5), 0.9162978572970231);
    EXPECT_EQ(axo.getPlaneAngleOf(6), 1.9228404207581253);
    EXPECT_EQ(axo.getPlaneAngleOf(0), -0.00767309865117758);
}

TEST_F(AxonometryTest, CursorSnapsToTheNearerAxisAndATieToTheSecond)
{
    C_axonometry &axo = axonometry();    // isometry: plane 5 spans i (30 degrees) and k (90)
    const C_point base(10, 20);
    const C_point i(std::cos(pi / 6), std::sin(pi / 6));
    const C_point k(0, 1);
    // The answer keeps the component along the skewed axis, not the foot of a perpendicular. As i
    // and k are 60 degrees apart, the perpendicular would give 5 + 1 * 0.5 = 5.5 instead of 5.
    expectNear(axo.snapToAxis(base, base + i * 5 + k * 1), base + i * 5);
    expectNear(axo.snapToAxis(base, base + i * 1 + k * 5), base + k * 5);
    expectNear(axo.snapToAxis(base, base + i * 3 + k * 3), base + k * 3);
    axo.setPlane(6);
    const C_point j(std::cos(5 * pi / 6), std::sin(5 * pi / 6));
    expectNear(axo.snapToAxis(base, base + k * 2 + j * 7), base + j * 7);
}

TEST_F(AxonometryTest, EllipseAxesThroughAPoint)
{
    const C_axonometry &axo = axonometry();
    const double f = axo.getPlaneRatioOf(5);
    const C_point centre(5, 5);
    const double r = 0.3;
    const C_point along(std::cos(r), std::sin(r));
    const C_point across(-std::sin(r), std::cos(r));
    expectNear(axo.ellipseAxes(centre, centre + along * 10, r, 5), C_point(10, 10 / f));
    expectNear(axo.ellipseAxes(centre, centre - along * 10, r, 5), C_point(10, 10 / f));
    // A point on the minor axis fixes that half-axis at 4, and the major one follows by
    // multiplying with the ratio.
    expectNear(axo.ellipseAxes(centre, centre + across * 4, r, 5), C_point(4 * f, 4));
    // Elsewhere the point lies on the ellipse with the answered axes.
    const C_point ab = axo.ellipseAxes(centre, centre + along * 3 + across * 2, r, 5);
    // With f near 1.732, a is about sqrt(9 + 4 * 3) = 4.58 and b about 2.65, so 9/21 + 4/7 = 1.
    EXPECT_NEAR(ab.x / ab.y, f, 1e-9);
    EXPECT_NEAR(9 / (ab.x * ab.x) + 4 / (ab.y * ab.y), 1.0, 1e-9);
}

TEST_F(AxonometryTest, AxisMaskNamesTheAxesASegmentRunsAlong)
{
    const C_axonometry &axo = axonometry();
    const C_point start(1, 2);
    const C_line_geometry alongI(start, start + C_point(std::cos(pi / 6), std::sin(pi / 6)) * 4);
    const C_line_geometry alongJ(start,
                                 start + C_point(std::cos(5 * pi / 6), std::sin(5 * pi / 6)) * 4);
    // Runs downwards, against the axis: the mask ignores the sense of a segment.
    const C_line_geometry alongK(start, start + C_point(0, -3));
    const C_line_geometry across(start, start + C_point(4, 0));
    // A segment without length has no direction, so it must match no axis.
    const C_line_geometry point(start, start);
    EXPECT_EQ(axo.axisMask(alongI), 1);
    EXPECT_EQ(axo.axisMask(alongJ), 2);
    EXPECT_EQ(axo.axisMask(alongK), 4);
    EXPECT_EQ(axo.axisMask(across), 0);
    EXPECT_EQ(axo.axisMask(point), 0);
    // The masks of both segments are joined bit by bit: 1 for i and 4 for k give 5.
    EXPECT_EQ(axo.axisMaskOfPair(alongI, alongK), 5);
}

TEST_F(AxonometryTest, TheGridFollowsTheModeBeforeItIsStored)
{
    // The recorder has to exist before setMode, or the call would not reach its list; exactly one
    // call is expected.
    C_recording_view_hooks hooks;
    C_axonometry &axo = axonometry();
    axo.setMode(1);
    EXPECT_EQ(axo.getMode(), 1);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"axoMode 1"});
}

} // namespace
