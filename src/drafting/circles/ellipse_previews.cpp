/*
 * Computes and draws the previews of ellipses and of circles and arcs seen in the current
 * axonometric plane. Each feedback method, once startPreview agrees, builds an ellipse record from
 * the collected points and the cursor, stores it in its member and draws it. Plane circles get
 * their axes from the axonometry settings, read anew at each call, so a change of plane shows at
 * the next one. Arcs go through a temporary CELLIPSE, which works out the final record from three
 * points on the way.
 */
#include "drafting/circles/ellipse_previews.h"

#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "elements/centre_cross.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// The span the display draws as the whole ellipse.
constexpr double fullSpan = 8.0;

void drawEllipse(C_ellipse_geometry &ellipse)
{
    if (C_display *display = mainDisplay())
        display->ellipse(ellipse, currentPen(), 2);
}

// The centre of the plane's circle through point 1, point 0 and the cursor; points on one line
// in the plane leave it as it was.
void planeCentreThroughCursor(C_asm_data *data, const C_point &cursor, C_point &centre)
{
    planeCircleCentre(*data->getPoint(1), *data->getPoint(0), cursor, centre);
}

} // namespace

C_ellipse_geometry ellipseWithCorner(const C_point &centre, const C_point &axisPoint,
                                     const C_point &corner)
{
    // The temporary element serves only for its geometry, which is returned by value and so
    // outlives it.
    return CELLIPSE(centre, axisPoint, corner).getGeometry();
}

C_ellipse_geometry planeCircle(const C_point &centre, const C_point &onCircle)
{
    const C_axonometry &axo = axonometry();
    const double angle = axo.getPlaneAngle();
    // The returned point is no position: its x and y are the two half axes.
    const C_point axes = axo.ellipseAxes(centre, onCircle, angle, axo.getPlane());
    return {centre, axes.x, axes.y, angle, 0.0, fullSpan};
}

int planeCircleCentre(const C_point &p1, const C_point &p2, const C_point &p3, C_point &centre)
{
    const C_axonometry &axo = axonometry();
    const int plane = axo.getPlane();
    // A circle of the plane shows as an ellipse in the view, so the centre of three points has to
    // be found in plane coordinates and then mapped back.
    const C_point q1 = axo.viewToPlane(p1, plane), q2 = axo.viewToPlane(p2, plane),
                  q3 = axo.viewToPlane(p3, plane);
    // A separate result keeps the caller's centre untouched on failure, which the three-point
    // previews rely on.
    C_point inPlane;
    if (circleCentre3Points(q1.x, q1.y, q2.x, q2.y, q3.x, q3.y, inPlane) != 0)
        return 1;
    centre = axo.planeToView(inPlane, plane);
    return 0;
}

C_ellipse_arc_record arcOf(const C_ellipse_geometry &ellipse, const C_point &start,
                           const C_point &through, const C_point &end)
{
    // The arc record takes the angle before the half axes, while the ellipse geometry has it after
    // them; all are plain numbers, so a mix-up would still compile.
    return {ellipse.cp, ellipse.ang, ellipse.a, ellipse.b, start, through, end};
}

C_point middleOfTurn(const C_point &centre, double r, const C_point &start, const C_point &end)
{
    const double s = lineAngle(centre, start);
    double e = lineAngle(centre, end);
    // Lets the turn pass direction 0: with s = 6 and e = 1, e becomes about 7.28 and the middle
    // about 6.64. Without it the middle would be 3.5, on the opposite side.
    if (e < s)
        e += 2 * pi;
    return C_point().setPolar(centre, r, s + (e - s) / 2);
}

void C_ellipse_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    ellipse = ellipseWithCorner(*data->getPoint(1), *data->getPoint(0), cursor);
    drawEllipse(ellipse);
    markCollectedPoints(data);
}

void C_axis_ellipse_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    ellipse = ellipseWithCorner(*data->getPoint(1), *data->getPoint(0), cursor);
    drawEllipse(ellipse);
    drawCentreLines(ellipse.cp, centreCrossEnds(ellipse.cp, ellipse.a, ellipse.b, ellipse.ang));
}

void C_axo_circle_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    ellipse = planeCircle(*data->getPoint(0), cursor);
    drawEllipse(ellipse);
    markCollectedPoints(data);
}

void C_axo_circle_3p_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    // The last centre is the starting value, so it stays in use when the three points give no new
    // one.
    C_point centre = ellipse.cp;
    planeCentreThroughCursor(data, cursor, centre);
    ellipse = planeCircle(centre, *data->getPoint(0));
    drawEllipse(ellipse);
    markCollectedPoints(data);
}

void C_axo_arc_3p_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_point centre = ellipse.cp;
    planeCentreThroughCursor(data, cursor, centre);
    const C_point &start = *data->getPoint(1), &through = *data->getPoint(0);
    // The ellipse is sized by the through point, and the three points then pick the arc on it. The
    // stored result also supplies the centre that the next call starts from.
    ellipse = CELLIPSE(arcOf(planeCircle(centre, through), start, through, cursor)).getGeometry();
    drawEllipse(ellipse);
    markCollectedPoints(data);
}

void C_axo_centre_arc_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point &centre = *data->getPoint(1), &start = *data->getPoint(0);
    const C_ellipse_geometry circle = planeCircle(centre, start);
    // Start and end alone would leave the way round open; a point halfway along the
    // counter-clockwise turn settles it. Its angles are measured in the view, not in the plane.
    const C_point middle = middleOfTurn(centre, circle.a, start, cursor);
    ellipse = CELLIPSE(arcOf(circle, start, middle, cursor)).getGeometry();
    drawEllipse(ellipse);
    markCollectedPoints(data);
}
