#include "drafting/circles/ellipse_steps.h"

#include "drafting/circles/ellipse_previews.h"
#include "inputs/new_elements.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <numbers>
#include <utility>

namespace {

using std::numbers::pi;

const C_point &point(C_asm_data *data, int i)
{
    return *data->getPoint(i);
}

constexpr int messageNoCircle = 153;

// The centre of the plane's circle through the points 2, 1 and 0. False with the step's answer
// when there is none: two of them coincide (message 292, answer 1) or they lie on one line
// (message 153, answer 0).
bool centreOfPlanePoints(C_asm_data *data, C_point &centre, short &answer)
{
    const C_point &p2 = point(data, 2), &p1 = point(data, 1), &p0 = point(data, 0);
    if (p2 == p1 || p2 == p0 || p1 == p0) {
        answer = refuseCoincidentPoints();
        return false;
    }
    if (planeCircleCentre(p2, p1, p0, centre) != 0) {
        C_message(messageNoCircle).show();
        answer = 0;
        return false;
    }
    return true;
}

// The first half axis becomes the larger one, the axis turning with it.
void makeFirstAxisLarger(CELLIPSE &ellipse)
{
    C_ellipse_geometry g = ellipse.getGeometry();
    if (g.a >= g.b)
        return;
    std::swap(g.a, g.b);
    g.ang += pi / 2;
    ellipse.setGeometry(g);
}

} // namespace

short A_store_ellipse_axis_point::DoIt(C_asm_data *data, C_point, int)
{
    if (!settings().isCoordRotated())
        return 0;
    const C_point centre = point(data, 0);
    data->pushPoint(
        projectOnRightAngle(centre, centre + C_point(1, 0), settings().getCoordRotation()));
    return 1;
}

short A_create_ellipse::DoIt(C_asm_data *data, C_point, int)
{
    // Typed half axes stand in point 0 as numbers, not as a place: only a corner can lie on the
    // centre.
    const bool typed = (data->getTypedValues() & 1) != 0;
    if (!typed && point(data, 0) == point(data, 2))
        return refuseCoincidentPoints();
    CELLIPSE *ellipse = ellipseFromInputs<CELLIPSE>(data);
    makeFirstAxisLarger(*ellipse);
    insertAndDraw(ellipse);
    return 0;
}

short A_create_axis_ellipse::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(ellipseFromInputs<C_axis_ellipse>(data));
    return 0;
}

short A_create_plane_circle::DoIt(C_asm_data *data, C_point, int)
{
    const C_point &centre = point(data, 1);
    if (point(data, 0) == centre)
        return refuseCoincidentPoints();
    insertAndDraw(new CELLIPSE(planeCircle(centre, point(data, 0))));
    return 0;
}

short A_create_plane_circle_three_points::DoIt(C_asm_data *data, C_point, int)
{
    C_point centre;
    short answer = 0;
    if (!centreOfPlanePoints(data, centre, answer))
        return answer;
    insertAndDraw(new CELLIPSE(planeCircle(centre, point(data, 0))));
    return 0;
}

short A_create_plane_arc::DoIt(C_asm_data *data, C_point, int)
{
    const C_point &centre = point(data, 2), &start = point(data, 1), &end = point(data, 0);
    // A start on the centre would give an ellipse without half axes.
    if (end == start || start == centre)
        return refuseCoincidentPoints();
    const C_ellipse_geometry circle = planeCircle(centre, start);
    const C_point through = middleOfTurn(centre, circle.a, start, end);
    insertAndDraw(new CELLIPSE(arcOf(circle, start, through, end)));
    return 0;
}

short A_create_plane_arc_three_points::DoIt(C_asm_data *data, C_point, int)
{
    C_point centre;
    short answer = 0;
    if (!centreOfPlanePoints(data, centre, answer))
        return answer;
    const C_point &p2 = point(data, 2), &p1 = point(data, 1), &p0 = point(data, 0);
    insertAndDraw(new CELLIPSE(arcOf(planeCircle(centre, p0), p2, p1, p0)));
    return 0;
}
