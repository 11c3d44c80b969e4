#include "drafting/circles/circle_steps.h"

#include "drafting/circles/circle_previews.h"
#include "inputs/coord_entry.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "devices/display.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int messageCircleMissing = 79;
constexpr int messageAskTouchingRadius = 80;
constexpr int messageNoTouchingCircle = 108;
constexpr int messageNoCircle = 153;
constexpr int messageValueTooSmall = 211;
constexpr int messageAskRadius = 399;
constexpr int messageNotWithCircleSize = 808;

constexpr double touchingCircleRadiusAtStart = 10.0;

using std::numbers::pi;

const C_point &point(C_asm_data *data, int i)
{
    return *data->getPoint(i);
}

C_point midpoint(const C_point &a, const C_point &b)
{
    return a + (b - a) * 0.5;
}

// The centre of the circle of radius r through a and b that lies on the left of the way from a
// to b; false when the points lie farther apart than the diameter.
bool centreLeftOfChord(const C_point &a, const C_point &b, double r, C_point &centre)
{
    const double h = a.distance(b) / 2;
    if (r * r < h * h)
        return false;
    centre = midpoint(a, b).offsetNormal(std::sqrt(r * r - h * h), lineAngle(a, b));
    return true;
}

// The radius in drawing units, asked in user units offering half the chord, until it is at
// least that long. A cancelled question takes the offered value.
double askRadiusOverChord(double chord)
{
    const double k = userUnitsPerDrawingUnit();
    const double least = chord / 2 * k;
    const C_message question(messageAskRadius);
    double answer = least;
    if (question.askDouble(answer) == C_message::answerCancelled)
        answer = least;
    while (!(answer >= least)) {
        C_message(messageValueTooSmall).show();
        if (question.askDouble(answer) == C_message::answerCancelled)
            answer = least;
    }
    // Back in drawing units the offered value may come out a rounding step short of the half
    // chord, which has no centre.
    return std::max(answer / k, chord / 2);
}

// The touching circle's radius in drawing units, asked in user units offering the last accepted
// one; a cancelled question takes the offered value. A radius of 0 or less makes no circle: it is
// refused and 10 is offered instead.
double askTouchingRadius()
{
    const C_message question(messageAskTouchingRadius);
    question.askDouble(touchingCircleRadius);
    double r = typedLength(touchingCircleRadius);
    while (r <= 0) {
        C_message(messageValueTooSmall).show();
        touchingCircleRadius = touchingCircleRadiusAtStart;
        question.askDouble(touchingCircleRadius);
        r = typedLength(touchingCircleRadius);
    }
    return r;
}

// The whole circle of the picked circle or arc, its radius grown by r.
C_arc_geometry grownCircle(C_geometric *element, double r)
{
    const auto &arc = *static_cast<const C_arc_geometry *>(element->getDataPoi());
    return C_arc_geometry(arc.cp, arc.rad + r, 0.0, fullTurn);
}

} // namespace

double touchingCircleRadius = touchingCircleRadiusAtStart;

bool refusedCircleSizeKey(int inputCode)
{
    if (inputCode != 'r' && inputCode != 'd')
        return false;
    C_message(messageNotWithCircleSize).show();
    return true;
}

bool centreOfThreePoints(const C_point &p2, const C_point &p1, const C_point &p0, C_point &centre)
{
    if (circleCentre3Points(p2.x, p2.y, p1.x, p1.y, p0.x, p0.y, centre) == 0)
        return true;
    C_message(messageNoCircle).show();
    return false;
}

short A_choose_circle_size_input::DoIt(C_asm_data *, C_point, int)
{
    pointerModifier().circleValueEntry = 1;
    return settings().getRadiusForCircles() ? 0 : 1;
}

short A_create_circle::DoIt(C_asm_data *data, C_point, int)
{
    const C_point &centre = point(data, 1);
    if (point(data, 0) == centre)
        return refuseCoincidentPoints();
    insertAndDraw(new CARC(centre, centre.distance(point(data, 0))));
    return 0;
}

short A_create_circle_three_points::DoIt(C_asm_data *data, C_point, int inputCode)
{
    if (refusedCircleSizeKey(inputCode))
        return 1;
    const C_point &p2 = point(data, 2), &p1 = point(data, 1), &p0 = point(data, 0);
    C_point centre;
    if (p0 == p1 && p0 == p2)
        return refuseCoincidentPoints();
    if (p0 == p1)
        centre = midpoint(p0, p2);
    else if (p2 == p0 || p2 == p1)
        centre = midpoint(p0, p1);
    else if (!centreOfThreePoints(p2, p1, p0, centre))
        return 0;
    insertAndDraw(new CARC(centre, centre.distance(p0)));
    return 0;
}

short A_create_axis_circle::DoIt(C_asm_data *data, C_point, int)
{
    const C_point &centre = point(data, 1);
    insertAndDraw(new C_axis_circle(centre, centre.distance(point(data, 0))));
    return 0;
}

short A_create_axis_circle_three_points::DoIt(C_asm_data *data, C_point, int inputCode)
{
    if (refusedCircleSizeKey(inputCode))
        return 1;
    C_point centre;
    if (centreOfThreePoints(point(data, 2), point(data, 1), point(data, 0), centre))
        insertAndDraw(new C_axis_circle(centre, centre.distance(point(data, 0))));
    return 0;
}

short A_create_arc::DoIt(C_asm_data *data, C_point, int)
{
    // A start on the centre would give an arc without a radius (and a typed length no span).
    if (data->getPointCount() == 2) {
        const C_point &centre = point(data, 1), &start = point(data, 0);
        if (data->getValue() == 0.0 || start == centre)
            return refuseCoincidentPoints();
        insertAndDraw(new CARC(centre, start, data->getValue()));
        return 0;
    }
    const C_point &centre = point(data, 2), &start = point(data, 1), &end = point(data, 0);
    if (end == start || start == centre)
        return refuseCoincidentPoints();
    insertAndDraw(new CARC(centre, start, end));
    return 0;
}

short A_create_arc_three_points::DoIt(C_asm_data *data, C_point, int inputCode)
{
    if (refusedCircleSizeKey(inputCode))
        return 1;
    const C_point &p2 = point(data, 2), &p1 = point(data, 1), &p0 = point(data, 0);
    C_point centre;
    if (p0 == p1) {
        if (p0 == p2)
            return refuseCoincidentPoints();
        centre = midpoint(p0, p2);
    } else if (p0 == p2) {
        C_message(messageNoCircle).show();
        return 1;
    } else if (p1 == p2) {
        centre = midpoint(p0, p1);
    } else if (!centreOfThreePoints(p2, p1, p0, centre)) {
        return 0;
    }
    C_arc_geometry arc(centre, centre.distance(p2), 0.0, 0.0);
    sweepThrough(lineAngle(centre, p2), lineAngle(centre, p1), lineAngle(centre, p0), arc.start,
                 arc.span);
    insertAndDraw(new CARC(arc));
    return 0;
}

short A_clear_elements::DoIt(C_asm_data *data, C_point, int)
{
    data->getElementList()->clear();
    return 0;
}

short A_create_circle_through_two_points::DoIt(C_asm_data *data, C_point, int)
{
    const C_point p1 = point(data, 1), p0 = point(data, 0);
    if (p0 == p1)
        return refuseCoincidentPoints();
    const double r = askRadiusOverChord(p1.distance(p0));
    C_point centre;
    centreLeftOfChord(p1, p0, r, centre);
    C_geometric *picked = data->takeElement();
    if (isElement(picked)) {
        // The circle then goes through the foot of the perpendicular from the first centre on
        // the element, which replaces point 0; a foot too far from point 1 for the radius
        // leaves the first circle.
        C_point foot;
        picked->lotPoint(foot, centre);
        if (centreLeftOfChord(p1, foot, r, centre))
            *data->getPoint(0) = foot;
    }
    insertAndDraw(new CARC(centre, r));
    return 0;
}

short A_create_slot::DoIt(C_asm_data *data, C_point, int)
{
    const C_point &c1 = point(data, 2), &radiusPoint = point(data, 1), &c2 = point(data, 0);
    if (c1 == radiusPoint || c1 == c2 || radiusPoint == c2)
        return refuseCoincidentPoints();
    const double r = c1.distance(radiusPoint);
    const double a = lineAngle(c1, c2);
    const CARC arc1(c1, c1.offsetNormal(r, a), r * pi);
    const CARC arc2(c2, c2.offsetNormal(-r, a), r * pi);
    std::vector<std::unique_ptr<C_geometric>> slot;
    slot.push_back(std::make_unique<CARC>(arc1));
    slot.push_back(std::make_unique<CARC>(arc2));
    slot.push_back(std::make_unique<CLINE>(arc1.startPoint(), arc2.endPoint()));
    slot.push_back(std::make_unique<CLINE>(arc1.endPoint(), arc2.startPoint()));
    insertAndDraw(std::move(slot));
    return 0;
}

short A_create_circle_touching_two_circles::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    if (!isElement(first) || !isElement(second)) {
        C_message(messageCircleMissing).show();
        return 0;
    }
    if (C_display *display = mainDisplay())
        second->flash(display);
    const double r = askTouchingRadius();
    C_point p1, p2;
    if (intersectArcs(grownCircle(first, r), grownCircle(second, r), p1, p2) != 2) {
        C_message(messageNoTouchingCircle).show();
        return 1;
    }
    const C_point centre = cursor.squaredDistance(p2) < cursor.squaredDistance(p1) ? p2 : p1;
    insertAndDraw(new CARC(centre, r));
    return 0;
}
