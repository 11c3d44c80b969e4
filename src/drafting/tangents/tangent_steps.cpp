#include "drafting/tangents/tangent_steps.h"

#include "drafting/tangents/tangent_previews.h"

#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/new_elements.h"
#include "inputs/redraw_scope.h"
#include "controller/asm_data.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/tangent_line.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"

#include <cmath>

namespace {

constexpr int messageNoElement = 77;
constexpr int messageInsideCircle = 78;
constexpr int messageNoCircle = 79;
constexpr int messageNoCommonTangent = 1481;

const C_arc_geometry &arcOf(C_geometric *element)
{
    return *static_cast<const C_arc_geometry *>(element->getDataPoi());
}

bool segmentsCross(const C_line_geometry &a, const C_line_geometry &b)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    intersectLineLine(a, b, hits, misses, hitCount, missCount);
    hits.deleteAll();
    misses.deleteAll();
    return hitCount > 0;
}

// The crossing of the circle about centre with radius r and the full circle of the arc that
// lies nearer to the point (farther when asked); the second crossing on a tie. False unless the
// circles cross in two points.
bool crossingBy(const C_arc_geometry &arc, const C_point &centre, double r, const C_point &point,
                bool farther, C_point &out)
{
    C_point p1, p2;
    if (intersectArcs(C_arc_geometry(arc.cp, arc.rad, 0.0, fullTurn),
                      C_arc_geometry(centre, r, 0.0, fullTurn), p1, p2) != 2)
        return false;
    const double d1 = point.squaredDistance(p1), d2 = point.squaredDistance(p2);
    out = (farther ? d2 >= d1 : d2 <= d1) ? p2 : p1;
    return true;
}

bool onArc(const C_arc_geometry &arc, const C_point &p)
{
    return angleInSpan(arc.start, arc.span, lineAngle(arc.cp, p));
}

// The squared length of the common tangent between its touching points; not above 0 when the
// circles have no such tangent of any length: inner tangents need circles apart, outer ones
// circles not nested or touching inside. Circles about one centre have neither.
double squaredTangentLength(const C_arc_geometry &a, const C_arc_geometry &b, bool inner)
{
    const double d = a.cp.distance(b.cp);
    if (!(d > 0.0))
        return -1.0;
    const double radii = inner ? a.rad + b.rad : a.rad - b.rad;
    return d * d - radii * radii;
}

// The element picked first, to which a tangent from a point is drawn. After a right click the
// element the point input put in front of the list is set aside. None: message 79 as the prompt
// and null.
C_geometric *takeTangentTarget(C_asm_data *data, int inputCode)
{
    if (inputCode == inputCodeElement)
        data->takeElement();
    C_geometric *element = data->takeElement();
    if (isElement(element))
        return element;
    C_message(messageNoCircle).showPrompt();
    return nullptr;
}

} // namespace

short A_tangent_point::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_geometric *circle = takeTangentTarget(data, inputCode);
    if (!circle)
        return 1;
    const C_point through = *data->getPoint(0), pick = *data->getPoint(1);
    C_line_geometry segment;
    if (const int failed = circle->arcFit(segment, through, pick))
        return static_cast<short>(failed);
    auto *tangent = new CTANGENT(segment, pick, through);
    if (insertAndDraw(tangent))
        circle->relate(-24, tangent);
    return 0;
}

short A_plane_tangent_point::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_geometric *ellipse = takeTangentTarget(data, inputCode);
    if (!ellipse)
        return 1;
    int plane = 0;
    C_arc_geometry circle;
    if (!planeCircleOf(*static_cast<const C_ellipse_geometry *>(ellipse->getDataPoi()), plane,
                       circle))
        return 1;
    const C_axonometry &axo = axonometry();
    const C_point through = *data->getPoint(0);
    const C_point from = axo.viewToPlane(through, plane);
    if (circle.cp.squaredDistance(from) < circle.rad * circle.rad) {
        C_message(messageInsideCircle).showPrompt();
        return 1;
    }
    C_point touch;
    if (!tangentTouchingPoint(circle, from, axo.viewToPlane(*data->getPoint(1), plane), touch))
        return 1;
    insertAndDraw(new CLINE(axo.planeToView(touch, plane), through));
    return 0;
}

short A_make_tangent::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *circle = data->takeElement();
    C_geometric *line = data->takeElement();
    if (!isElement(circle) || !isElement(line)) {
        C_message(messageNoElement).showPrompt();
        return 1;
    }
    flashOnCanvas(line);
    const C_redraw_scope redraw{line};
    circle->tangente(line);
    return 0;
}

short A_tangent_2_circles::DoIt(C_asm_data *data, C_point cursor, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    if (!isElement(first) || !isElement(second)) {
        C_message(messageNoElement).show();
        data->clear();
        return 0;
    }
    flashOnCanvas(second);
    const C_arc_geometry &a = arcOf(first), &b = arcOf(second);
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    const bool inner = segmentsCross(C_line_geometry(p0, p1), C_line_geometry(a.cp, b.cp));
    const double t2 = squaredTangentLength(a, b, inner);
    if (!(t2 > 0.0)) {
        C_message(messageNoCommonTangent).show();
        return 1;
    }
    C_point from, to;
    if (inner) {
        if (!crossingBy(b, a.cp, std::sqrt(t2 + a.rad * a.rad), p0, false, from) ||
            !crossingBy(a, b.cp, std::sqrt(t2 + b.rad * b.rad), p1, false, to) ||
            !onArc(b, from) || !onArc(a, to))
            return 1;
    } else {
        const bool aBig = a.rad >= b.rad;
        const C_arc_geometry &big = aBig ? a : b, &small = aBig ? b : a;
        if (!crossingBy(small, big.cp, std::sqrt(big.rad * big.rad + t2), cursor, false, from) ||
            !crossingBy(big, from, std::sqrt(t2), small.cp, true, to) || !onArc(small, from) ||
            !onArc(big, to))
            return 1;
    }
    insertAndDraw(new CLINE(from, to));
    data->clear();
    return 0;
}
