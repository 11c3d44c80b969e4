/*
 * Draws the tangent that follows the cursor while a command waits for its second input. For a
 * circle or arc the touching point is found directly on the sheet. For an ellipse, planeCircleOf
 * first recovers the circle it shows, the touching point is found in that plane's coordinates, and
 * the result is mapped back. The drawing step for ellipses calls planeCircleOf too, so the preview
 * and the finished line rest on the same circle.
 */
#include "drafting/tangents/tangent_previews.h"

#include "inputs/feedbacks.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "elements/arc.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The arc about the centre from the direction of start counter-clockwise to that of end, its
// radius reaching start.
C_arc_geometry arcFromTo(const C_point &centre, const C_point &start, const C_point &end)
{
    const double from = lineAngle(centre, start);
    double span = lineAngle(centre, end) - from;
    // From three quarters of a turn to one quarter the difference is minus a half, and the added
    // full turn makes it plus a half. Equal directions give span 0, not a full circle.
    if (span < 0.0)
        span += fullTurn;
    return {centre, centre.distance(start), from, span};
}

} // namespace

bool planeCircleOf(const C_ellipse_geometry &ellipse, int &plane, C_arc_geometry &circle)
{
    const C_axonometry &axo = axonometry();
    const int planes[] = {5, 6, 7};
    const int *found = std::ranges::find_if(planes, [&](int code) {
        return std::fabs(ellipse.ang - axo.getPlaneAngleOf(code)) < 1e-12;
    });
    // On this path plane and circle keep the caller's values, so they may be read only after true.
    if (found == std::end(planes))
        return false;
    plane = *found;
    const C_point centre = axo.viewToPlane(ellipse.cp, plane);
    // A full ellipse has coinciding ends, which arcFromTo would turn into an empty arc, so it is
    // handled apart. One point of it is enough to give the radius.
    if (isFullSpan(ellipse.span)) {
        const double r = centre.distance(axo.viewToPlane(ellipse.pointAt(0.0), plane));
        circle = C_arc_geometry(centre, r, 0.0, fullTurn);
        return true;
    }
    C_point start = axo.viewToPlane(ellipse.pointAt(ellipse.start), plane);
    C_point end = axo.viewToPlane(ellipse.pointAt(ellipse.start + ellipse.span), plane);
    // The plane's arc runs counter-clockwise from its first end: a clockwise sweep, or a plane
    // whose axes turn clockwise on the sheet, reverses the ends.
    if ((ellipse.span < 0.0) != (axo.getPlaneMatrixOf(plane).determinant() < 0.0))
        std::swap(start, end);
    circle = arcFromTo(centre, start, end);
    return true;
}

void C_tangent_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_geometric *element = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    C_point touch;
    // The cursor stands in for the through point here, so the pick is still point 0; in the
    // drawing step the through point is point 0 and the pick is point 1.
    if (element && typeSetArcs.contains(element->type()) &&
        tangentTouchingPoint(*static_cast<const C_arc_geometry *>(element->getDataPoi()), cursor,
                             *data->getPoint(0), touch)) {
        tangent = {touch, cursor};
        drawSegment(tangent, currentPen());
    }
    markCollectedPoints(data);
}

void C_axo_tangent_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_geometric *element = C_tlist_iterator<C_geometric>(*data->getElementList()).next();
    if (!element || element->type() != typeEllipse)
        return;
    int plane = 0;
    C_arc_geometry circle;
    if (!planeCircleOf(*static_cast<const C_ellipse_geometry *>(element->getDataPoi()), plane,
                       circle))
        return;
    const C_axonometry &axo = axonometry();
    C_point touch;
    if (!tangentTouchingPoint(circle, axo.viewToPlane(cursor, plane),
                              axo.viewToPlane(*data->getPoint(0), plane), touch))
        return;
    // The cursor is already a sheet point, so only the touching point needs mapping back.
    tangent = {axo.planeToView(touch, plane), cursor};
    drawSegment(tangent, currentPen());
}
