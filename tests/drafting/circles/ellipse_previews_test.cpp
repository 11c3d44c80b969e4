#include "drafting/circles/ellipse_previews.h"

#include "inputs/coord_entry.h"
#include "controller/asm_data.h"
#include "support/preview_display.h"
#include "settings/axonometry.h"
#include "support/angles.h"
#include "support/point_checks.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// The number of crosses the preview put on the collected points.
int crosses(const C_preview_display &display)
{
    int n = 0;
    for (const std::string &line : display.lines)
        n += line.rfind("markerCross", 0) == 0;
    return n;
}

// The cursor is the corner of the bounding rectangle in the frame of the axis from point 1
// towards point 0: its distances along and across the axis are the half axes, whichever side it
// lies on; a corner on the axis gives a flat ellipse.
TEST_F(FeedbackTest, TheEllipseTakesItsHalfAxesFromTheCornerInTheAxisFrame)
{
    const C_point centre(1, 2);
    const double axis = 30 * degree;
    struct Case
    {
        const char *name;
        double along, across;
        double a, b;
    };
    const Case cases[] = {
        {"corner ahead, on the left", 6, 2, 6, 2},
        {"corner behind, on the right", -6, -2, 6, 2},
        {"across larger than along", 1, 4, 1, 4},
        {"corner on the axis", 5, 0, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.ellipses.clear();
        display.lines.clear();
        C_asm_data data;
        collect(data, {centre, polarFrom(centre, 3, axis)});
        const C_point corner = polarFrom(polarFrom(centre, c.along, axis), c.across, axis + pi / 2);
        C_ellipse_feedback().feedback(&data, corner, feedbackDraw);
        ASSERT_EQ(display.ellipses.size(), 1u);
        const C_ellipse_geometry &e = display.ellipses[0];
        expectNear(e.cp, centre);
        EXPECT_NEAR(e.ang, axis, 1e-12);
        EXPECT_NEAR(e.a, c.a, 1e-9);
        EXPECT_NEAR(e.b, c.b, 1e-9);
        EXPECT_EQ(e.span, 8.0);
        EXPECT_EQ(crosses(display), 2);
    }
}

// The ellipse with axes shows its centre lines along its own axes, 1.3 half axes long to either
// side, in line type 2, and no crosses.
TEST_F(FeedbackTest, TheEllipseWithAxesShowsItsCentreLinesAlongItsAxes)
{
    const C_point centre(1, 2);
    const double axis = 30 * degree;
    C_asm_data data;
    collect(data, {centre, polarFrom(centre, 3, axis)});
    const C_point corner = polarFrom(polarFrom(centre, 20, axis), 10, axis + pi / 2);
    C_axis_ellipse_feedback().feedback(&data, corner, feedbackDraw);
    ASSERT_EQ(display.ellipses.size(), 1u);
    EXPECT_NEAR(display.ellipses[0].a, 20, 1e-9);
    EXPECT_NEAR(display.ellipses[0].b, 10, 1e-9);
    const auto along = [&](double length, double direction) {
        return C_line_geometry(centre, polarFrom(centre, length, axis + direction));
    };
    expectSegments(display.drawn,
                   {along(26, pi), along(26, 0), along(13, pi / 2), along(13, -pi / 2)});
    for (const C_preview_display::Drawn &segment : display.drawn)
        EXPECT_EQ(segment.pen.lineType, 2);
    EXPECT_EQ(crosses(display), 0);
}

// In each axonometric plane the previews draw the plane's circles: ellipses along the plane's
// direction through the points of the circle given in the plane's coordinates.
class AxoPreviewTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        axonometry().setMode(1);
    }

    // The point of the circle about (3, 4) of radius 10 in the plane's coordinates, at the
    // direction in degrees.
    static C_point onCircle(double degrees)
    {
        C_axonometry &axo = axonometry();
        return axo.planeToView(polarFrom(C_point(3, 4), 10, degrees * degree), axo.getPlane());
    }
    static C_point circleCentre()
    {
        return axonometry().planeToView(C_point(3, 4), axonometry().getPlane());
    }

    static void expectPlaneEllipse(const C_ellipse_geometry &e)
    {
        expectNear(e.cp, circleCentre());
        EXPECT_NEAR(e.ang, axonometry().getPlaneAngle(), 1e-12);
        EXPECT_NEAR(e.a / e.b, axonometry().getPlaneRatio(), 1e-9);
        for (double degrees : {0.0, 70.0, 200.0})
            EXPECT_TRUE(e.isOnEllipse(onCircle(degrees))) << degrees;
    }
};

TEST_F(AxoPreviewTest, TheCirclePreviewsDrawThePlanesCircleInEveryPlane)
{
    for (int plane : {5, 6, 7}) {
        SCOPED_TRACE(plane);
        axonometry().setPlane(static_cast<int16_t>(plane));
        display.ellipses.clear();
        C_asm_data about;
        collect(about, {circleCentre()});
        C_axo_circle_feedback().feedback(&about, onCircle(0), feedbackDraw);
        C_asm_data through;
        collect(through, {onCircle(70), onCircle(200)});
        C_axo_circle_3p_feedback().feedback(&through, onCircle(0), feedbackDraw);
        ASSERT_EQ(display.ellipses.size(), 2u);
        for (const C_ellipse_geometry &e : display.ellipses) {
            expectPlaneEllipse(e);
            EXPECT_EQ(e.span, 8.0);
        }
    }
}

// The arc about the centre runs counter-clockwise from the start point to the direction of the
// cursor, so a cursor clockwise of the start gives the long arc; the three-point arc passes its
// middle point either way round.
TEST_F(AxoPreviewTest, TheArcPreviewsRunFromTheStartPastTheMiddleToTheCursor)
{
    struct Case
    {
        const char *name;
        bool aboutCentre;
        double start, middle, end; // plane directions in degrees
    };
    const Case cases[] = {
        {"centre arc, end counter-clockwise", true, 0, 45, 90},
        {"centre arc, end clockwise", true, 0, 135, 270},
        {"three points counter-clockwise", false, 0, 100, 200},
        {"three points clockwise", false, 200, 100, 0},
    };
    axonometry().setPlane(6);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        display.ellipses.clear();
        C_asm_data data;
        if (c.aboutCentre) {
            collect(data, {circleCentre(), onCircle(c.start)});
            C_axo_centre_arc_feedback().feedback(&data, onCircle(c.end), feedbackDraw);
        } else {
            collect(data, {onCircle(c.start), onCircle(c.middle)});
            C_axo_arc_3p_feedback().feedback(&data, onCircle(c.end), feedbackDraw);
        }
        ASSERT_EQ(display.ellipses.size(), 1u);
        const C_ellipse_geometry &e = display.ellipses[0];
        expectPlaneEllipse(e);
        EXPECT_TRUE(e.isPointInSpan(onCircle(c.middle)));
        // The point opposite the middle one lies off the arc.
        EXPECT_FALSE(e.isPointInSpan(onCircle(c.middle + 180)));
    }
}

TEST_F(AxoPreviewTest, TheThreePointPreviewsKeepTheirCentreWhileThePointsLieOnALine)
{
    const C_point p1 = onCircle(0), p0 = onCircle(180);
    for (bool arc : {false, true}) {
        SCOPED_TRACE(arc ? "arc" : "circle");
        display.ellipses.clear();
        C_asm_data data;
        collect(data, {p1, p0});
        std::unique_ptr<C_asm_feedback> preview;
        if (arc)
            preview = std::make_unique<C_axo_arc_3p_feedback>();
        else
            preview = std::make_unique<C_axo_circle_3p_feedback>();
        preview->feedback(&data, onCircle(90), feedbackDraw);
        preview->feedback(&data, p1 + (p0 - p1) * 2, feedbackDraw);
        ASSERT_EQ(display.ellipses.size(), 2u);
        expectNear(display.ellipses[1].cp, display.ellipses[0].cp);
        expectNear(display.ellipses[1].cp, circleCentre());
    }
}

} // namespace
