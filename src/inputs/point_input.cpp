#include "inputs/point_input.h"

#include "inputs/coord_entry.h"
#include "inputs/input_checks.h"
#include "controller/function_table.h"
#include "controller/grid.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/geometric.h"
#include "devices/key_codes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/format_ring.h"
#include "foundation/intersections.h"
#include "foundation/numeric.h"
#include "settings/axonometry.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;

// The point inputs pick members of groups too.
constexpr int pickDepth = 0x8000;

bool isDigit(short code)
{
    return code >= '0' && code <= '9';
}

bool isThreeAxisKey(short code)
{
    return (code >= 'I' && code <= 'K') || (code >= 'i' && code <= 'k');
}

bool isAngleLetter(short key)
{
    return key == 'W' || key == 'w';
}

// Nothing under the cursor: the event is refused.
short nothingFound()
{
    return refuseMissedClick();
}

// A point placed by a key: the pointer moves there and the entry finishes with it.
short finishPlacedPoint(C_asm_data *data, C_point point)
{
    // A held entry letter makes the finish move the pointer itself.
    if (pointerModifier().activeLetter == 0)
        movePointerTo(point);
    return finishEntry(data, point);
}

// A negative length is refused with message 211 and asked again. Giving up the question (a
// cancel, or the refused value accepted again) brings back the value remembered before and
// answers false.
bool insistOnNonNegative(const C_message &question, double &value, double before)
{
    while (value < 0) {
        C_message(211).show();
        if (question.askDouble(value) != 1) {
            value = before;
            return false;
        }
    }
    return true;
}

// The foreshortening and the direction of the first axis of the axonometric drawing plane.
double firstAxisFactor()
{
    return axonometry().getPlaneScales().x;
}
double firstAxisAngle()
{
    return axonometry().getPlaneAxisAngles(axonometry().getPlane()).x;
}
bool axonometryOn()
{
    return axonometry().getMode() != 0;
}

// A circle's radius or diameter (halved) asked in user units, opened with the digit typed when
// there is one; the point lies that far from the last point along the plane's first axis, or to
// the right without axonometry. A cancelled or rejected answer places none.
short placeAtAskedLength(C_asm_data *data, int message, double &remembered, bool diameter,
                         short digit)
{
    const C_message question(message);
    const double before = remembered;
    const int answer =
        digit ? question.askNumberFromKey(remembered, digit) : question.askDouble(remembered);
    if (answer == C_message::answerRejected || answer == C_message::answerCancelled)
        return 1;
    if (!insistOnNonNegative(question, remembered, before))
        return 1;
    double r = typedLength(remembered);
    double direction = 0.0;
    if (axonometryOn()) {
        r *= firstAxisFactor();
        direction = firstAxisAngle();
    }
    if (diameter)
        r /= 2;
    return finishPlacedPoint(data, polarFrom(entryLastPoint(), r, direction));
}

short takeCircleSize(C_asm_data *data, short digit)
{
    C_pointer_modifier &m = pointerModifier();
    if (settings().getRadiusForCircles())
        return placeAtAskedLength(data, 1107, m.lastRadius, false, digit);
    return placeAtAskedLength(data, 1106, m.lastDiameter, true, digit);
}

// The corner of the regular polygon whose width across flats is asked; only a polygon with an
// even number of sides, 4 or more, has one. A cancelled question places none.
short takeWidthAcrossFlats(C_asm_data *data)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.polygonSideCount < 3 || m.polygonSideCount % 2 != 0) {
        C_message(824).show();
        return 1;
    }
    const C_message question(823);
    const double before = m.lastWidthAcrossFlats;
    if (question.askDouble(m.lastWidthAcrossFlats) == C_message::answerCancelled)
        return 1;
    if (!insistOnNonNegative(question, m.lastWidthAcrossFlats, before))
        return 1;
    const double width = typedLength(m.lastWidthAcrossFlats);
    double corner = (width / 2) / std::sin(pi / 2 - pi / m.polygonSideCount);
    double direction;
    if (axonometryOn()) {
        corner *= firstAxisFactor();
        direction = firstAxisAngle();
    } else {
        C_message(865).askDouble(m.lastPolygonAngle);
        direction = typedAngle(m.lastPolygonAngle);
    }
    return finishPlacedPoint(data, polarFrom(entryLastPoint(), corner, direction));
}

// The order in which the three-axis entry asks the axes (0 i, 1 j, 2 k), by the key's axis and
// the drawing plane: without axonometry all three; in a plane the key's axis first.
const char *threeAxisOrder(int keyAxis)
{
    static const char *const orders[3][4] = {
        // off    plane 5  plane 6  plane j-i
        {"ijk", "ik", "ijk", "ij"},
        {"jik", "jik", "jk", "ji"},
        {"kij", "ki", "kj", "kij"},
    };
    int column = 0;
    if (axonometryOn()) {
        const int plane = axonometry().getPlane();
        column = plane == 5 ? 1 : plane == 6 ? 2 : 3;
    }
    return orders[keyAxis][column];
}

// The values given so far, in the order i, j, k: "I=  1.00 K=  2.00 ".
C_string givenAxisValues(const double values[3], const bool given[3], char firstLetter)
{
    C_string text("");
    for (int axis = 0; axis < 3; ++axis)
        if (given[axis])
            text += ringSprintf("%c=%6.2lf ", firstLetter + axis, values[axis]);
    return text;
}

// A point by its coordinates along the three axonometric axes about the zero point (upper-case
// keys) or the last point (lower-case keys). A cancelled value counts as 0.
short takeThreeAxisPoint(C_asm_data *data, short key)
{
    const bool aboutZero = key <= 'K';
    const char firstLetter = aboutZero ? 'I' : 'i';
    const int firstMessage = aboutZero ? 546 : 549;
    double values[3] = {0.0, 0.0, 0.0};
    bool given[3] = {false, false, false};
    const char *order = threeAxisOrder(key - firstLetter);
    for (const char *a = order; *a; ++a) {
        const int axis = *a - 'i';
        const C_message question(firstMessage + axis);
        if (a == order)
            question.askDouble(values[axis]);
        else
            question.askDoubleNamed(givenAxisValues(values, given, firstLetter).c_str(),
                                    values[axis]);
        given[axis] = true;
    }
    const C_axonometry &axes = axonometry();
    const C_defaults &s = settings();
    const double factors[3] = {axes.getFactorI(), axes.getFactorJ(), axes.getFactorK()};
    const double angles[3] = {s.getAxonometryAngleI(), s.getAxonometryAngleJ(),
                              s.getAxonometryAngleK()};
    C_point point = aboutZero ? entryZeroPoint() : entryLastPoint();
    for (int axis = 0; axis < 3; ++axis)
        point = polarFrom(point, typedLength(values[axis] * factors[axis]), angles[axis]);
    return finishPlacedPoint(data, point);
}

// The point of a held distance in the given direction; in an axonometric plane the distance
// is foreshortened along the plane's axes. A point given by its angle is exempt from the
// projection onto the rotated axes.
C_point angleSecondPoint(double direction)
{
    C_pointer_modifier &m = pointerModifier();
    m.axisProjectionAllowed = 0;
    const C_point centre = polarEntryCentre();
    if (!axonometryOn())
        return polarFrom(centre, m.value, direction);
    const C_point factors = axonometry().getPlaneScales();
    return centre + C_point(factors.x * m.value * std::cos(direction),
                            factors.y * m.value * std::sin(direction));
}

// The line or circle through the point that the held value of the entry fixes.
std::unique_ptr<C_geometric> heldValueGuide(C_point q)
{
    const C_pointer_modifier &m = pointerModifier();
    switch (m.pendingLetter) {
    case 'X':
    case 'x':
        return std::make_unique<CLINE>(C_point(0, q.y), C_point(100, q.y));
    case 'Y':
    case 'y':
        return std::make_unique<CLINE>(C_point(q.x, 0), C_point(q.x, 100));
    case 'L':
    case 'l':
        return std::make_unique<CLINE>(q, polarFrom(q, 100, m.value));
    default:
        return std::make_unique<CARC>(polarEntryCentre(), m.value);
    }
}

} // namespace

C_point nearestIntersection(C_geometric *element, C_point q)
{
    const std::unique_ptr<C_geometric> guide = heldValueGuide(q);
    C_point_list hits, misses;
    int hitCount = 0, missCount = 0;
    element->intersections(guide.get(), hits, misses, hitCount, missCount);
    std::vector<C_point> candidates, beyond;
    takePoints(hits, candidates);
    takePoints(misses, beyond);
    candidates.insert(candidates.end(), beyond.begin(), beyond.end());
    C_point best = q;
    double bestDistance = -1.0;
    for (const C_point &c : candidates) {
        const double distance = c.squaredDistance(q);
        if (bestDistance < 0 || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// The point the event gives: clicked (P), or the value 0 of Return and Enter. Without an entry P
// is the point; otherwise it gives the entry's pending value. A right click that completes an
// entry moves the point onto the picked element (`picked`), and the cursor with it.
short useClickedPoint(C_asm_data *data, C_point *cursor, C_point clicked, bool zeroValue,
                      C_geometric *picked)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        return finishEntry(data, clicked);
    if (m.activeLetter == 0) {
        if (zeroValue) {
            holdTypedFirstValue(0.0);
        } else {
            if (isAngleLetter(m.pendingLetter) && settings().isCoordRotated())
                m.axisProjectionAllowed = 0;
            holdClickedFirstValue(clicked);
        }
        return 1;
    }
    C_point point;
    if (isAngleLetter(m.pendingLetter))
        point = angleSecondPoint(zeroValue ? 0.0
                                           : clickedDirection(polarEntryCentre(), clicked));
    else
        point = zeroValue ? typedSecondPoint(0.0) : clickedSecondPoint(clicked);
    if (picked) {
        point = nearestIntersection(picked, point);
        *cursor = point;
    }
    return finishEntry(data, point);
}

// Right button: the element nearest to the cursor. Outside an entry it goes to the front of the
// element list and gives its point nearest to the cursor; as the second value of an entry the
// cursor stays the clicked point and the element completes it.
short takePickedElement(C_asm_data *data, C_point *cursor)
{
    C_geometric *element = pickPointSource(*cursor);
    if (!element)
        return nothingFound();
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        data->insertElement(element);
    C_point clicked = *cursor;
    if (m.activeLetter == 0)
        element->nearestPoint(clicked, *cursor);
    adoptElementScale(element);
    return useClickedPoint(data, cursor, clicked, false, m.activeLetter != 0 ? element : nullptr);
}

// Snap button: the nearest significant point, or the zero point when it lies as near; a click
// in free space is taken where it was made.
short takeNearestPoint(C_asm_data *data, C_point *cursor)
{
    C_geometric *element = nullptr;
    const C_point found = snapButtonPoint(*cursor, element);
    if (element)
        adoptElementScale(element);
    return useClickedPoint(data, cursor, found, false, nullptr);
}

// Return and Enter: the value 0 of the pending entry; without an entry there is no point to
// take (the key's own point is no point the user chose).
short takeZeroValue(C_asm_data *data, C_point *cursor)
{
    if (pointerModifier().pendingLetter == 0)
        return 1;
    return useClickedPoint(data, cursor, *cursor, true, nullptr);
}

} // namespace

C_geometric *pickPointSource(const C_point &cursor)
{
    C_database *database = currentDatabase();
    return database ? database->pick(cursor, pickDepth, inputSearchGroup(), typeSetPointSources)
                    : nullptr;
}

C_point snapButtonPoint(const C_point &cursor, C_geometric *&element, const C_type_set &types)
{
    C_database *database = currentDatabase();
    C_point found = cursor;
    element = nullptr;
    if (!database || database->pickNearestPoint(found, element, pickDepth, inputSearchGroup(),
                                                types) == 0)
        return grid().snap(cursor);
    const C_point zero = entryZeroPoint();
    if (!element || cursor.squaredDistance(zero) <= cursor.squaredDistance(found)) {
        found = zero;
        element = nullptr;
    }
    if (withinSnapRadius(cursor, found))
        return found;
    element = nullptr;
    return grid().snap(cursor);
}

short C_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    const short answer = takeInput(data, cursor, code);
    // A refused event leaves a pending entry pending: its prompt says what the next key feeds.
    C_pointer_modifier &m = pointerModifier();
    if (answer != 0 && m.pendingLetter != 0 && !m.prompt)
        m.prompt = std::make_unique<C_message>(m.promptText);
    return answer;
}

short C_point_input::takeInput(C_asm_data *data, C_point *cursor, short code)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.circleValueEntry && isDigit(code)) {
        m.circleValueEntry = 0;
        return takeCircleSize(data, code);
    }
    discardEntryPrompt();
    m.circleValueEntry = 0;
    if (code == inputCodeElement)
        return takePickedElement(data, cursor);
    if (code == inputCodeGridPoint)
        return useClickedPoint(data, cursor, grid().snap(*cursor), false, nullptr);
    if (code == inputCodeNearestPoint)
        return takeNearestPoint(data, cursor);
    if (isReturnKey(code))
        return takeZeroValue(data, cursor);
    if (isEntryLetter(code)) {
        if (isAngleLetter(code))
            m.axisProjectionAllowed = 0;
        return takeEntryLetter(code);
    }
    if (isThreeAxisKey(code))
        return takeThreeAxisPoint(data, code);
    if (code == 'd')
        return placeAtAskedLength(data, 501, m.lastDiameter, true, 0);
    if (code == 'r')
        return placeAtAskedLength(data, 170, m.lastRadius, false, 0);
    if (code == 's')
        return takeWidthAcrossFlats(data);
    return takeTypedValue(data, code);
}

short C_corner_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (!isButtonCode(code) || pointerModifier().pendingLetter != 0)
        return C_point_input::check(data, cursor, code);
    data->pushPoint(*cursor);
    return 0;
}

short C_point_only_input::check(C_asm_data *data, C_point *cursor, short code)
{
    const int elements = data->getElementList()->count();
    const short answer = C_point_input::check(data, cursor, code);
    if (answer == 0 && data->getElementList()->count() > elements)
        data->takeElement();
    return answer;
}

namespace {

// The last point of relative coordinates becomes the point.
void makeLastPoint(C_point point)
{
    pointerModifier().latestPoint = point - entryZeroPoint();
}

} // namespace

short C_point_origin_input::check(C_asm_data *data, C_point *cursor, short code)
{
    const short answer = C_point_only_input::check(data, cursor, code);
    if (answer == 0)
        makeLastPoint(*data->getPoint(0));
    return answer;
}

short C_point_track_input::check(C_asm_data *data, C_point *cursor, short code)
{
    const short answer = C_point_input::check(data, cursor, code);
    if (answer != 0)
        return answer;
    const C_point latest = *data->getPoint(0);
    if (settings().isCoordRotated() && data->getPointCount() >= 2 && rightAngleMode)
        makeLastPoint(
            projectOnRightAngle(*data->getPoint(1), latest, settings().getCoordRotation()));
    else
        makeLastPoint(latest);
    return answer;
}

short C_point_axis_input::check(C_asm_data *data, C_point *cursor, short code)
{
    const short answer = C_point_only_input::check(data, cursor, code);
    if (answer != 0)
        return answer;
    C_pointer_modifier &m = pointerModifier();
    C_point *latest = data->getPoint(0);
    if (settings().isCoordRotated() &&
        (m.axisProjectionAllowed || settings().getAnglePrecedence() == 0))
        *latest = projectOnRightAngle(entryLastPoint(), *latest, settings().getCoordRotation());
    makeLastPoint(*latest);
    m.axisProjectionAllowed = 1;
    return answer;
}

short C_value_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != 'b')
        return C_point_input::check(data, cursor, code);
    double arcLength = 0.0;
    if (C_message(1303).askDouble(arcLength) == C_message::answerCancelled)
        return 1;
    data->setValue(typedLength(arcLength));
    return 0;
}
