#include "inputs/construct_point_input.h"

#include "controller/grid.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/geometric.h"
#include "devices/key_codes.h"
#include "elements/construct_helper.h"
#include "inputs/coord_entry.h"
#include "inputs/input_checks.h"
#include "inputs/point_input.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"

namespace {

// Picks reach the members of groups.
constexpr int pickDepth = 0x8000;
constexpr int messageConstructionAngle = 134;
// The curves the middle button snaps to with the curve option: lines, tangent lines, arcs and
// fillets.
constexpr C_type_set curveTypes{11, 31, 12, 26, 0};

bool isCartesianLetter(short code)
{
    return code == 'X' || code == 'Y' || code == 'x' || code == 'y';
}

// Key 'w': the angle of the next construction bend, asked in angle units from 0 each time (a
// cancelled question leaves 0).
void askConstructionAngle()
{
    double angle = 0.0;
    C_message(messageConstructionAngle).askDouble(angle);
    constructHelper().setAngle(typedAngle(angle));
}

// The point of a click. Without an entry it is the point; otherwise it gives the entry's pending
// coordinate. A right click that completes an entry moves the point onto the picked element
// (`picked`), and the cursor with it. An entry of another kind left pending is dropped.
short usePoint(C_asm_data *data, C_point *cursor, C_point point, C_geometric *picked)
{
    C_pointer_modifier &m = pointerModifier();
    if (m.pendingLetter == 0)
        return finishEntry(data, point);
    if (!isCartesianLetter(m.pendingLetter)) {
        m.clearLetters();
        m.endRotationSuspension();
        return 1;
    }
    if (m.activeLetter == 0) {
        holdClickedFirstValue(point);
        return 1;
    }
    point = clickedSecondPoint(point);
    if (picked) {
        point = nearestIntersection(picked, point);
        *cursor = point;
    }
    return finishEntry(data, point);
}

// Right button: the point of the nearest element nearest to the cursor; the element only helps
// to complete an entry and stays out of the element list.
short takePickedPoint(C_asm_data *data, C_point *cursor)
{
    C_database *database = currentDatabase();
    C_geometric *element =
        database ? database->pick(*cursor, pickDepth, inputSearchGroup(), typeSetAll) : nullptr;
    if (!element)
        return refuseMissedClick();
    C_point point;
    element->nearestPoint(point, *cursor);
    adoptElementScale(element);
    return usePoint(data, cursor, point, element);
}

// Middle button with the curve option: the nearest point of a curve, its crossing with another
// or the zero point. The curve a point lies on goes into the element list; a crossing of curves
// drawn at different scales sets the input value to 1.
short takeCurvePoint(C_asm_data *data, C_point *cursor, C_geometric *&entry)
{
    C_database *database = currentDatabase();
    C_point point = *cursor;
    C_geometric *element = nullptr;
    const int found = database ? database->pickNearestPoint(point, element, pickDepth,
                                                            inputSearchGroup(), curveTypes)
                               : 0;
    if (found == 0)
        return refuseMissedClick();
    if (found == 1)
        entry = element;
    else if (found == 2)
        data->setValue(1.0);
    return usePoint(data, cursor, point, nullptr);
}

// Middle button without the curve option: the nearest significant point of any element, or the
// zero point when that lies as near; a click in free space is taken where it was made.
short takeNearestPoint(C_asm_data *data, C_point *cursor)
{
    C_geometric *element = nullptr;
    const C_point point = snapButtonPoint(*cursor, element, typeSetAll);
    if (element)
        adoptElementScale(element);
    return usePoint(data, cursor, point, nullptr);
}

// The event as a point; entry receives the element the point lies on, when the element list is
// to hold one.
short takeEvent(C_asm_data *data, C_point *cursor, short code, C_geometric *&entry)
{
    if (isCartesianLetter(code))
        return takeEntryLetter(code);
    switch (code) {
    case 'w':
        askConstructionAngle();
        return finishEntry(data, grid().snap(*cursor));
    case inputCodeElement:
        return takePickedPoint(data, cursor);
    case inputCodeGridPoint:
        return usePoint(data, cursor, grid().snap(*cursor), nullptr);
    case inputCodeNearestPoint:
        if (constructHelper().isCurveSnap())
            return takeCurvePoint(data, cursor, entry);
        return takeNearestPoint(data, cursor);
    default:
        // Return and Enter give the value 0 of a pending entry, as a carriage return would.
        return takeTypedValue(data, isReturnKey(code) ? '\r' : code);
    }
}

} // namespace

short C_construct_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    discardEntryPrompt();
    C_geometric *entry = noElementMarker();
    const short answer = takeEvent(data, cursor, code, entry);
    if (answer != 0)
        return answer;
    data->appendElement(entry);
    pointerModifier().latestPoint = *data->getPoint(0) - entryZeroPoint();
    return answer;
}
