/*
 * Turns the points and elements collected by the dimension commands into CDIMENSION objects and
 * hands them to insertAndDraw. The steps keep no state of their own: what one leaves for another
 * travels in C_asm_data, and the answer 0 or 1 picks the next state in the command's table. Points
 * are numbered back from the latest, elements forward from the first, so one snap has different
 * indexes in the two lists. The driving angle steps refill the input so that the next angle can
 * follow.
 */
#include "drafting/dimensions/element_dimension_steps.h"

#include "drafting/dimensions/dimension_checks.h"
#include "inputs/flash_steps.h"
#include "drafting/dimensions/dimension_checks.h"
#include "inputs/flash_steps.h"
#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "database/type_codes.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <memory>
#include <vector>

namespace {

constexpr int messageTextOnVertex = 843;

const C_point &point(C_asm_data *data, int i)
{
    return *data->getPoint(i);
}

uint8_t styleHv()
{
    return static_cast<uint8_t>(settings().getDimStyle()->hv);
}

// A_choose_element_dimension casts elements of these types to CARC without a further check, so a
// type may stand here only if its elements are CARC objects.
bool isArcType(int type)
{
    return type == typeArc || type == typeAxisCircle || type == typeFillet;
}

// The point where the two elements meet: the first crossing on both of them, else the first
// one on their extensions; false when they do not meet at all.
bool meetingPoint(C_geometric *a, C_geometric *b, C_point &vertex)
{
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    a->intersections(b, hits, misses, hitCount, missCount);
    const C_point *found = nullptr;
    if (!hits.isEmpty())
        found = C_tlist_iterator<C_point>(hits).next();
    else if (!misses.isEmpty())
        found = C_tlist_iterator<C_point>(misses).next();
    // The point is copied out before the lists are emptied, since found points into one of them;
    // without a crossing vertex stays as it was.
    if (found)
        vertex = *found;
    hits.deleteAll();
    misses.deleteAll();
    return found != nullptr;
}

// The angle between the two listed lines, its text at point 0 and the pick of the second line
// at point 2; legFlags as the constructor takes them. Answers 1 when nothing was made.
short createAngleBetweenLines(C_asm_data *data, short legFlags)
{
    auto *first = dynamic_cast<CLINE *>(listedElement(data, 0));
    auto *second = dynamic_cast<CLINE *>(listedElement(data, 1));
    C_point vertex;
    if (!first || !second || !meetingPoint(first, second, vertex))
        return 1;
    if (vertex == point(data, 0)) {
        C_message(messageTextOnVertex).show();
        return 1;
    }
    std::vector<C_point> picks = {point(data, 0), point(data, 1), point(data, 2)};
    C_tlist<C_point> points;
    for (C_point &p : picks)
        points.append(&p);
    auto *dimension = new CDIMENSION(first, second, points, legFlags);
    points.clear();
    insertAndDraw(dimension);
    return 0;
}

// The three-point dimension of the kind from the points first, second and third, its text at
// point 0.
void createThreePoint(C_asm_data *data, int first, uint8_t kind)
{
    // The measured points are numbered down from first. With first 2 they are points 2, 1 and 0,
    // so the third point also serves as text position; with first 3 they are points 3, 2 and 1,
    // and point 0 is the text position alone.
    CDIMENSION::C_three_points picks;
    picks.first = point(data, first);
    picks.second = point(data, first - 1);
    picks.third = point(data, first - 2);
    picks.position = point(data, 0);
    picks.kind = kind;
    insertAndDraw(new CDIMENSION(picks));
}

short createThreePointWhenCentred(C_asm_data *data, uint8_t kind)
{
    if (!settings().getCentredDimText())
        return 0;
    createThreePoint(data, 2, kind);
    return 1;
}

// The input the further driving angles of a vertex start from: the vertex, the first leg's point
// and the first driving dimension.
void keepDrivingVertex(C_asm_data *data, C_point vertex, C_point firstLeg, CDIMENSION *first)
{
    // The old picks must go first, or they would shift the indexes. After the next snap the new
    // leg is point 0, the first leg point 1 and the vertex point 2, with the new leg's element
    // listed behind the dimension.
    data->clear();
    data->pushPoint(vertex);
    data->pushPoint(firstLeg);
    data->appendElement(first);
}

} // namespace

short A_choose_element_dimension::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = listedElement(data, 0);
    if (!element)
        return 0;
    const int type = element->type();
    const bool plainStyle = styleHv() == 0;
    if (isArcType(type)) {
        auto *arc = static_cast<CARC *>(element);
        // With hv 0 and radii for circles off, a full circle answers 1 and one more point is
        // asked; the same circle under hv 1, or an open arc, answers 0.
        return arc->isFullCircle() && plainStyle && !settings().getRadiusForCircles() ? 1 : 0;
    }
    if (type == typeEllipse || type == typeAxisEllipse)
        return plainStyle ? 1 : 0;
    return 0;
}

short A_create_element_dimension::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = listedElement(data, 0);
    if (!element)
        return 0;
    const int count = data->getPointCount();
    std::vector<C_point> stacked;
    for (int i = 0; i < count; ++i)
        stacked.push_back(point(data, i));
    // Addresses are taken only once stacked is full, because push_back can move its elements. A
    // count of 2 means pick and text position; 3 has the dimension line's position between them.
    C_tlist<C_point> points;
    for (C_point &p : stacked)
        points.append(&p);
    auto *dimension = new CDIMENSION(element, points, static_cast<short>(count));
    points.clear();
    insertAndDraw(dimension);
    return 0;
}

short A_create_angle_dimension::DoIt(C_asm_data *data, C_point, int)
{
    return createAngleBetweenLines(data, 1);
}

short A_keep_picked_arc::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = listedElement(data, 0);
    if (!first)
        return 0;
    flashOnCanvas(first);
    const int type = first->type();
    if (type != typeArc && type != typeFillet)
        return 0;
    data->appendElement(first);
    return 1;
}

short A_create_arc_angle_dimension::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *first = listedElement(data, 0);
    // Only one arc or fillet listed in both places passes, which also makes the cast to CARC hold.
    // Two lines go on with legFlags 0, where A_create_angle_dimension passes 1.
    if (first && first == listedElement(data, 1) &&
        (first->type() == typeArc || first->type() == typeFillet)) {
        insertAndDraw(new CDIMENSION(static_cast<CARC *>(first), point(data, 0)));
        return 0;
    }
    return createAngleBetweenLines(data, 0);
}

short A_create_three_point_linear::DoIt(C_asm_data *data, C_point, int)
{
    return createThreePointWhenCentred(data, 8);
}

short A_create_three_point_angle::DoIt(C_asm_data *data, C_point, int)
{
    return createThreePointWhenCentred(data, 16);
}

short A_place_three_point_linear::DoIt(C_asm_data *data, C_point, int)
{
    createThreePoint(data, 3, 8);
    return 0;
}

short A_place_three_point_angle::DoIt(C_asm_data *data, C_point, int)
{
    createThreePoint(data, 3, 16);
    return 0;
}

short A_create_driving_angle_dimension::DoIt(C_asm_data *data, C_point, int)
{
    CDIMENSION::C_driving_angle angle;
    angle.intersection = point(data, 3);
    angle.p1 = point(data, 2);
    angle.p2 = point(data, 1);
    angle.position = point(data, 0);
    // Element 0 belongs to the vertex, so elements 1 and 2 go with points 2 and 1.
    angle.e1 = listedElement(data, 1);
    angle.e2 = listedElement(data, 2);
    auto *dimension = new CDIMENSION(angle);
    if (!insertAndDraw(dimension))
        return 1;
    keepDrivingVertex(data, angle.intersection, angle.p1, dimension);
    return 0;
}

short A_append_driving_angle_dimension::DoIt(C_asm_data *data, C_point, int)
{
    auto *first = dynamic_cast<CDIMENSION *>(listedElement(data, 0));
    if (!first)
        return 1;
    const C_point vertex = point(data, 2);
    const C_point firstLeg = point(data, 1);
    // The first dimension is erased before the constructor receives it and drawn again afterwards,
    // so that a change made to it there leaves no old picture behind.
    eraseFromCanvas(first);
    auto *further = new CDIMENSION(first, listedElement(data, 1), vertex, firstLeg, point(data, 0));
    drawOnCanvas(first);
    insertAndDraw(further);
    // The first dimension is listed again, not the further one, so each new angle starts from the
    // same one.
    keepDrivingVertex(data, vertex, firstLeg, first);
    return 0;
}

short A_create_coordinate_dimension::DoIt(C_asm_data *data, C_point, int)
{
    insertAndDraw(new CDIMENSION(point(data, 1), point(data, 0), listedElement(data, 0)));
    return 0;
}
