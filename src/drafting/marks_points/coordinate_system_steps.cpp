/*
 * Moves the zero point or the grid origin to a collected point, and turns the coordinate system or
 * the dimension direction after a picked element. The two direction steps read the first entry of
 * the element list, refuse unsuitable kinds with a message and the answer 1, flash the element and
 * then write the angle into the settings.
 */
#include "drafting/marks_points/coordinate_system_steps.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "controller/asm_data.h"
#include "controller/grid.h"
#include "controller/window_functions.h"
#include "dimension/dimension.h"
#include "database/type_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/geometry_records.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
constexpr int messageUnsuitableElement = 166;
constexpr int8_t directionAlongAngle = 32;

// Half turns are taken off until the angle lies within a quarter turn of zero. For example 135
// degrees becomes -45, and 225 is first cut to 45 by fmod and stays there. The remainder keeps the
// sign of the angle, so negative input needs its own branch: -135 becomes 45.
double halfTurnDirection(double angle)
{
    double folded = std::fmod(angle, pi);
    if (folded > pi / 2)
        folded -= pi;
    else if (folded < -pi / 2)
        folded += pi;
    return folded;
}

// Looks at the first entry without taking it out of the list. Null stands for no usable element,
// which isStraight and isArc accept.
C_geometric *firstEntry(C_asm_data *data)
{
    C_tlist_iterator<C_geometric> entries(*data->getElementList());
    C_geometric *first = entries.next();
    return isElement(first) ? first : nullptr;
}

// lineDirection casts whatever passes this test to CLINE, so a type may be added here only if its
// class is a CLINE.
bool isStraight(C_geometric *element)
{
    return element && (element->type() == typeLine || element->type() == typeConstructionLine);
}

// The same holds for the cast to CARC in the rotation step.
bool isArc(C_geometric *element)
{
    return element && (element->type() == typeArc || element->type() == typeFillet);
}

double lineDirection(C_geometric *line)
{
    const C_line_geometry &g = static_cast<CLINE *>(line)->getGeometry();
    return g.p1.angleTo(g.p2);
}

// The tangent at the arc's end nearer to the point; the end point wins a tie.
double tangentAtNearerEnd(const CARC &arc, const C_point &near)
{
    const C_arc_geometry &g = arc.getGeometry();
    C_point start, end;
    start.setPolar(g.cp, g.rad, g.start);
    end.setPolar(g.cp, g.rad, g.start + g.span);
    const bool startIsNearer = near.squaredDistance(start) < near.squaredDistance(end);
    // The tangent is a quarter turn on from the radius. An arc from 0 with a span of pi/2 gives
    // pi/2 at its start and pi at its end; the caller folds the latter to 0.
    return (startIsNearer ? g.start : g.start + g.span) + pi / 2;
}

} // namespace

short A_drawing_origin::DoIt(C_asm_data *data, C_point, int)
{
    settings().setOrigin(*data->getPoint(0));
    pointerModifier().latestPoint = C_point(0, 0);
    // Comes after the origin has moved, so that the views are drawn with the new one.
    D_redraw::redrawAllViews();
    return 0;
}

short A_grid_origin::DoIt(C_asm_data *data, C_point, int)
{
    grid().setOrigin(*data->getPoint(0));
    return 0;
}

short A_rotation_from_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = firstEntry(data);
    // A missing element ends here as well, since both tests are false for null.
    if (!isStraight(element) && !isArc(element)) {
        C_message(messageUnsuitableElement).show();
        return 1;
    }
    flashOnCanvas(element);
    double direction = 0.0;
    if (isStraight(element)) {
        direction = lineDirection(element);
    } else {
        const auto &arc = static_cast<const CARC &>(*element);
        // The circle has already flashed, but the step leaves before the rotation is written.
        if (arc.isFullCircle())
            return 0;
        direction = tangentAtNearerEnd(arc, *data->getPoint(0));
    }
    settings().setCoordRotation(halfTurnDirection(direction));
    return 0;
}

short A_angle_from_line::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = firstEntry(data);
    // Arcs are refused here, unlike in the rotation step; a missing element fails the same test.
    if (!isStraight(element)) {
        C_message(messageUnsuitableElement).show();
        return 1;
    }
    flashOnCanvas(element);
    // Bound by reference, so the assignments below change the style held by the settings and not a
    // copy.
    C_dim_record &style = *settings().getDimStyle();
    // Upright, so that a line drawn downwards gives vertical texts that read from the right.
    style.angle = uprightDirection(lineDirection(element));
    style.hv = directionAlongAngle;
    return 0;
}
