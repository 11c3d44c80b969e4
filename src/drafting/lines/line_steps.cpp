#include "drafting/lines/line_steps.h"

#include "inputs/line_previews.h"
#include "inputs/new_elements.h"
#include "inputs/point_input.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "foundation/numeric.h"
#include "foundation/type_set.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int messageNoBisector = 767;
constexpr int messageNoPerpendicularBisector = 806;
constexpr int messageAskCorners = 14;
constexpr int messageBadCornerCount = 16;
constexpr int defaultPolygonCorners = 6;
// More corners than a drawing can show would only keep the program busy drawing them.
constexpr int maxPolygonCorners = 1000;

// The arrowhead's barbs: 5.0 x 0.75 drawing units long, 0.14 rad to either side of the line.
constexpr double barbLength = 5.0 * 0.75;
constexpr double barbAngle = 0.14;

// The elements a perpendicular can be dropped onto: lines, arcs, circles, fillets, ellipses,
// texts and splines.
constexpr C_type_set perpendicularTargets{11, 12, 13, 14, 16, 17, 23, 26, 0};

// The perpendicular bisector's far point lies this many lengths of the bisected element beyond
// the midpoint, so that the bisector through the two reaches across any drawing.
constexpr double bisectorReach = 10000.0;

// The window selection descends into every group level.
constexpr int allGroupLevels = 0x8000;

// The crossing of the line from `from` to `to` with the element that lies nearest to `to`,
// crossings of the carriers included; false when there is none.
bool crossingNearEnd(const C_point &from, const C_point &to, C_geometric *element,
                     C_point &crossing)
{
    CLINE probe(from, to);
    return probe.nearestIntersectionToEnd(element, crossing);
}

// The end point of a line from point 1, which also becomes point 0.
C_point lineEndPoint(C_asm_data *data, const C_point &cursor, int inputCode)
{
    const C_point start = *data->getPoint(1);
    C_point end = *data->getPoint(0);
    if (inputCode == inputCodeElement) {
        if (C_geometric *picked = data->takeElement())
            if (!crossingNearEnd(start, axisSnapped(start, cursor), picked, end))
                picked->nearestPoint(end, cursor);
    } else if (inputCode == inputCodeGridPoint) {
        end = axisSnapped(start, end);
    }
    *data->getPoint(0) = end;
    return end;
}

// The line or construction line from the start (point 1) to the end point, made with its end
// point first.
template <class Line> short createLineToEnd(C_asm_data *data, const C_point &cursor, int inputCode)
{
    const C_point start = *data->getPoint(1);
    const C_point end = lineEndPoint(data, cursor, inputCode);
    if (end == start)
        return refuseCoincidentPoints();
    insertAndDraw(new Line(end, start));
    return 0;
}

// The construction lines of the hot group that the window selection finds about the line, the
// line itself left out.
void collectCrossingConstructionLines(C_construction_line *line, C_element_list &found)
{
    C_database *drawing = currentDatabase();
    C_box box;
    line->getBox(box);
    line->clearVisible();
    drawing->selectInsideWindow(box, found, allGroupLevels, drawing->getHotGroup(),
                                C_type_set(typeConstructionLine, 0));
    line->setVisible();
}

// The piece nearest to the point (the first of equally near ones); the list ends empty and
// every other piece is deleted.
std::unique_ptr<C_geometric> takeNearestPiece(C_element_list &pieces, const C_point &point)
{
    std::unique_ptr<C_geometric> nearest;
    double nearestDistance = 0.0;
    while (C_geometric *piece = pieces.get()) {
        std::unique_ptr<C_geometric> owned(piece);
        const double d = piece->distanceSquared(point);
        if (!nearest || d < nearestDistance) {
            nearest = std::move(owned);
            nearestDistance = d;
        }
    }
    return nearest;
}

// The foot of point 0 on the line through the far point and the given point, and with the
// element button the crossing of that line with the picked element nearest to the foot.
C_point bisectorPoint(C_asm_data *data, const C_point &farPoint, const C_point &through,
                      int inputCode)
{
    C_point foot = footOnLine(farPoint, through, *data->getPoint(0));
    if (inputCode == inputCodeElement)
        if (C_geometric *picked = data->takeElement())
            crossingNearEnd(farPoint, foot, picked, foot);
    return foot;
}

// The last step of a line found in steps: the collected input is cleared and the value set back
// to 0.0, and the line from start to end drawn unless they coincide (message 292, answer 1).
short finishLine(C_asm_data *data, const C_point &start, const C_point &end)
{
    data->clear();
    data->setValue(0.0);
    if (end == start)
        return refuseCoincidentPoints();
    insertAndDraw(new CLINE(start, end));
    return 0;
}

// The sides from..to - 1 of the rectangle; side k runs from corner k + 1 back to corner k.
void createRectangleSides(const std::array<C_point, 4> &corners, int from, int to)
{
    std::vector<std::unique_ptr<C_geometric>> sides;
    for (int k = from; k < to; ++k)
        sides.push_back(std::make_unique<CLINE>(corners[(k + 1) % 4], corners[k]));
    insertAndDraw(std::move(sides));
}

// The polygon's corners from the first one on, each turned by a step about the centre, and the
// first one once more, turned all the way round.
std::vector<C_point> polygonRing(const C_point &centre, const C_point &first, int count)
{
    C_matrix step;
    step.setRotationAbout(centre, 2.0 * std::numbers::pi / count);
    std::vector<C_point> ring{first};
    for (int i = 1; i <= count; ++i)
        ring.push_back(step.transform(ring.back()));
    return ring;
}

// In the axonometric mode the polygon is built in the current plane and mapped back.
std::vector<C_point> polygonCorners(const C_point &centre, const C_point &first, int count)
{
    if (!axonometry().getMode())
        return polygonRing(centre, first, count);
    const C_axonometry &axo = axonometry();
    const int plane = axo.getPlane();
    std::vector<C_point> ring =
        polygonRing(axo.viewToPlane(centre, plane), axo.viewToPlane(first, plane), count);
    for (C_point &corner : ring)
        corner = axo.planeToView(corner, plane);
    return ring;
}

// The end points of a line, or of an arc, circle with centre lines or fillet (a full circle's
// coincide); false for any other element.
bool endPointsOf(C_geometric *element, C_point &start, C_point &end)
{
    if (element->type() == typeLine) {
        const C_line_geometry &line = static_cast<CLINE *>(element)->getGeometry();
        start = line.p1;
        end = line.p2;
        return true;
    }
    if (!typeSetArcs.contains(element->type()))
        return false;
    const auto *arc = static_cast<CARC *>(element);
    start = arc->startPoint();
    end = arc->isFullCircle() ? start : arc->endPoint();
    return true;
}

// An end of the line on the perpendicular bisector through the midpoint and the far point: the
// foot of point 0 on it; with the element button the crossing of the bisector with the picked
// element nearest to that foot, unless it lies off both the element's box and the bisector's
// half towards the far point.
C_point perpendicularBisectorEnd(C_asm_data *data, const C_point &mid, const C_point &far,
                                 int inputCode)
{
    const C_point foot = footOnLine(mid, far, *data->getPoint(0));
    C_geometric *picked = inputCode == inputCodeElement ? data->takeElement() : nullptr;
    C_point crossing;
    if (!picked || !crossingNearEnd(far, foot, picked, crossing))
        return foot;
    C_box box;
    picked->getBox(box);
    if (box.containsPointTolerant(crossing) || C_box(mid, far).containsPointTolerant(crossing))
        return crossing;
    return foot;
}

} // namespace

short A_create_line::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    return createLineToEnd<CLINE>(data, cursor, inputCode);
}

short A_create_construction_line::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    return createLineToEnd<C_construction_line>(data, cursor, inputCode);
}

short A_create_polyline_with_arrow::DoIt(C_asm_data *data, C_point cursor, int inputCode)
{
    const C_point start = *data->getPoint(1);
    const C_point end = lineEndPoint(data, cursor, inputCode);
    if (end == start) {
        if (!segmentDrawn)
            return refuseCoincidentPoints();
        drawArrowhead(start);
        segmentDrawn = 0;
        return 1;
    }
    insertAndDraw(new CLINE(end, start));
    segmentDrawn = 1;
    lastAngle = lineAngle(end, start);
    data->pushPoint(end);
    return 0;
}

void A_create_polyline_with_arrow::drawArrowhead(const C_point &tip)
{
    for (double side : {barbAngle, -barbAngle}) {
        const double angle = lastAngle + side;
        const C_point barb = tip + C_point(std::cos(angle), std::sin(angle)) * barbLength;
        insertAndDraw(new CLINE(barb, tip));
    }
}

short A_convert_construction_line::DoIt(C_asm_data *data, C_point cursor, int)
{
    auto *picked = dynamic_cast<C_construction_line *>(data->takeElement());
    if (!picked)
        return 0;
    C_element_list others;
    collectCrossingConstructionLines(picked, others);

    CLINE whole(picked->clipToArea());
    std::vector<std::unique_ptr<CLINE>> cutterLines;
    C_element_list cutters;
    while (C_geometric *other = others.get()) {
        auto *line = static_cast<C_construction_line *>(other);
        cutterLines.push_back(std::make_unique<CLINE>(line->clipToArea()));
        cutters.append(cutterLines.back().get());
    }
    C_element_list pieces;
    whole.appendPieces(cutters, pieces);
    cutters.clear();

    if (std::unique_ptr<C_geometric> piece = takeNearestPiece(pieces, cursor))
        insertAndDraw(piece.release());
    return 0;
}

short A_compute_bisector::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = data->takeElement();
    C_geometric *second = data->takeElement();
    C_line_geometry bisector;
    if (!first || !second) {
        C_message(messageNoBisector).show();
        return 1;
    }
    if (C_display *display = mainDisplay())
        second->flash(display);
    if (first->split_angle(second, bisector, *data->getPoint(1), *data->getPoint(0)) != 0) {
        C_message(messageNoBisector).show();
        return 1;
    }
    data->pushPoint(bisector.p2);
    data->pushPoint(bisector.p1);
    return 0;
}

// The stack ends with the bisector's far point, its crossing point and the new point.
short A_set_bisector_start::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point crossing = *data->getPoint(1);
    const C_point start = bisectorPoint(data, *data->getPoint(2), crossing, inputCode);
    data->getElementList()->clear();
    *data->getPoint(0) = start;
    if (start == crossing)
        data->setValue(1.0);
    return 0;
}

// The stack ends with the far point, the crossing point, the start and the new point.
short A_create_bisector::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point start = *data->getPoint(1);
    return finishLine(data, start, bisectorPoint(data, *data->getPoint(3), start, inputCode));
}

short A_create_rectangle::DoIt(C_asm_data *data, C_point, int)
{
    if (*data->getPoint(0) == *data->getPoint(1))
        return refuseCoincidentPoints();
    const std::array<C_point, 4> corners = rectangleCorners(*data->getPoint(1), *data->getPoint(0));
    switch (settings().getRectangleMode()) {
    case 0:
        createRectangleSides(corners, 0, 4);
        break;
    case 1:
        createRectangleSides(corners, 0, 2);
        break;
    case 2:
        createRectangleSides(corners, 2, 4);
        break;
    default:
        break;
    }
    return 0;
}

short A_ask_polygon_corners::DoIt(C_asm_data *, C_point, int)
{
    // A refused count never reaches the polygon: the last good one stays for the width across
    // flats of the point input. A cancel draws nothing.
    int count = defaultPolygonCorners;
    if (C_message(messageAskCorners).askInt(count) == C_message::answerCancelled)
        return 1;
    if (count > 2 && count <= maxPolygonCorners) {
        pointerModifier().polygonSideCount = count;
        return 0;
    }
    C_message(messageBadCornerCount).show();
    return 1;
}

short A_create_polygon::DoIt(C_asm_data *data, C_point, int)
{
    const C_point centre = *data->getPoint(1);
    const C_point first = *data->getPoint(0);
    if (centre == first)
        return refuseCoincidentPoints();
    // The centre's marker, then the sides.
    std::vector<std::unique_ptr<C_geometric>> made;
    made.push_back(std::make_unique<C_point_marker>(centre, 0, 0.0, C_string(), 0));
    const std::vector<C_point> corners = polygonCorners(centre, first, pointerModifier().polygonSideCount);
    for (size_t i = 1; i < corners.size(); ++i)
        made.push_back(std::make_unique<CLINE>(corners[i], corners[i - 1]));
    insertAndDraw(std::move(made));
    data->clear();
    return 0;
}

short A_create_perpendicular_line::DoIt(C_asm_data *data, C_point, int inputCode)
{
    C_geometric *limit = inputCode == inputCodeElement ? data->takeElement() : nullptr;
    C_geometric *target = data->takeElement();
    if (!target || !perpendicularTargets.contains(target->type()))
        return 1;
    C_point end = *data->getPoint(0);
    C_point foot;
    target->lotPoint(foot, end);
    if (limit)
        crossingNearEnd(foot, end, limit, end);
    if (foot == end)
        return refuseCoincidentPoints();
    insertAndDraw(new CLINE(foot, end));
    return 0;
}

short A_perpendicular_bisector_start::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    C_point start, end;
    if (!element || !endPointsOf(element, start, end))
        return 1;
    data->getElementList()->clear();
    const C_point mid = (start + end) * 0.5;
    const C_point along = end - start;
    const C_point far = mid + C_point(-along.y, along.x) * bisectorReach;
    if (start == end || !std::isfinite(far.x) || !std::isfinite(far.y)) {
        C_message(messageNoPerpendicularBisector).show();
        return 1;
    }
    data->pushPoint(far);
    data->pushPoint(mid);
    return 0;
}

// The stack ends with the far point, the midpoint and the new point.
short A_perpendicular_bisector_first::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point mid = *data->getPoint(1);
    const C_point end = perpendicularBisectorEnd(data, mid, *data->getPoint(2), inputCode);
    data->getElementList()->clear();
    *data->getPoint(0) = end;
    data->setValue(end == mid ? 1.0 : 0.0);
    return 0;
}

// The stack ends with the far point, the midpoint, the first end and the new point.
short A_perpendicular_bisector_line::DoIt(C_asm_data *data, C_point, int inputCode)
{
    const C_point first = *data->getPoint(1);
    const C_point end =
        perpendicularBisectorEnd(data, *data->getPoint(2), *data->getPoint(3), inputCode);
    return finishLine(data, first, end);
}
