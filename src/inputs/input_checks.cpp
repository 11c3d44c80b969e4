/*
 * Turns button and key events into the points and element entries that the command steps read. A
 * check answers 0 when it accepts the event and 1 when it refuses. The snap input pushes a point
 * and its list entry together, with the no-element marker where no element belongs to the point.
 * The window and fence checks gather their finds in a local list first and add them only on
 * success. The adopt functions carry the scale or layer of an element over into the settings.
 */
#include "inputs/input_checks.h"

#include "inputs/point_input.h"
#include "inputs/selection_checks.h"
#include "controller/grid.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/geometric.h"
#include "devices/display.h"
#include "devices/key_codes.h"
#include "foundation/type_set.h"
#include "settings/messages.h"
#include "settings/pointer_modifier.h"
#include "settings/settings.h"

#include <cmath>
#include <cstdint>
#include <numbers>

int16_t snappedPointFlag = 0;

C_geometric *noElementMarker()
{
    // Address 1 belongs to no object, so the marker may be compared but not dereferenced; code
    // reading the list has to ask isElement first.
    return reinterpret_cast<C_geometric *>(std::uintptr_t{1});
}

bool isElement(const C_geometric *entry)
{
    return entry && entry != noElementMarker();
}

C_group *inputSearchGroup()
{
    C_database *database = currentDatabase();
    if (!database)
        return nullptr;
    return settings().getWholeDrawingScope() ? database->getRootGroup() : database->getHotGroup();
}

namespace {

inline constexpr int messageDirection = 134;

// The elements whose points the snap input finds.
inline constexpr C_type_set snapTypes{28, 11, 12, 16, 23, 31, 26, 13, 17, 8, 0};

bool carriesScale(int type)
{
    return type != 15 && type != 18 && type != 25 && type != 27;
}

} // namespace

bool withinSnapRadius(const C_point &cursor, const C_point &p)
{
    C_display *display = mainDisplay();
    const double pixels = display ? display->pixelScale() : 0.0;
    // Converts the radius from pixels to drawing units: 6 pixels at 2 pixels per unit reach 3
    // units, compared as squares against 9. Without a display the radius is 0 and only the
    // cursor's own position passes.
    const double radius = pixels > 0 ? settings().getSnapRadius() / pixels : 0.0;
    return cursor.squaredDistance(p) <= radius * radius;
}

void adoptElementScale(C_geometric *element)
{
    if (!element || !carriesScale(element->type()))
        return;
    const double scale = element->getScale();
    if (scale == settings().getScale())
        return;
    // The grid is erased while the old scale still stands, because it was drawn for that scale;
    // setting the new scale first would erase a different grid.
    grid().erase();
    settings().setScale(scale);
    grid().draw();
}

void adoptElementLayer(C_geometric *element)
{
    // Only the low byte counts: 0x105 is taken as layer 5, while 0 and 255 are turned away below.
    const int layer = element->getLayer() & 0xFF;
    if (layer < 1 || layer > 254)
        return;
    settings().setWritingLayer(layer);
    settings().getLayerTable().setEditable(layer);
}

// The snap input.

namespace {

// The nearest point of the snap button with its list entry; a click with no point within the
// snap radius gives its grid point, as the grid button does.
void snapToNearestPoint(C_asm_data *data, C_database *database, C_point &point,
                        C_geometric *&entry)
{
    // The pick overwrites point, so the click is kept for the radius test and for the fallback to
    // the grid.
    const C_point cursor = point;
    C_geometric *element = nullptr;
    const int found =
        database->pickNearestPoint(point, element, allDepths, inputSearchGroup(), snapTypes);
    if (found == 0 || !withinSnapRadius(cursor, point)) {
        point = grid().snap(cursor);
        snappedPointFlag = 1;
        return;
    }
    // In the other cases entry keeps the marker the caller put there. The value 1.0 is what
    // A_flash_or_warn later reads to show its warning.
    if (found == 1)
        entry = element;
    else if (found == 2)    // an intersection of elements at different scales
        data->setValue(1.0);
}

// A typed point, or a click that completes a typed coordinate, as the point input gives it.
short takeEnteredPoint(C_asm_data *data, C_point *cursor, short code)
{
    // The point input can accept an event without pushing a point, as when half a coordinate has
    // been typed. Comparing the counts adds a marker only for a real new point, which keeps points
    // and entries in step.
    const int points = data->getPointCount();
    const short answer = C_point_input().check(data, cursor, code);
    if (answer == 0 && data->getPointCount() > points)
        data->appendElement(noElementMarker());
    return answer;
}

} // namespace

short C_snap_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (!isButtonCode(code) || pointerModifier().pendingLetter != 0)
        return takeEnteredPoint(data, cursor, code);
    C_database *database = currentDatabase();
    C_point point = *cursor;
    C_geometric *entry = noElementMarker();
    switch (code) {
    case inputCodeElement:
        if (!database)
            return 1;
        if (C_geometric *element = database->pick(*cursor, allDepths, inputSearchGroup(),
                                                  snapTypes))
            element->nearestPoint(point, *cursor);
        // Raised whether or not an element was hit, since even a point on an element is merely the
        // one nearest to the cursor. This check does not lower the flag again.
        snappedPointFlag = 1;
        break;
    case inputCodeGridPoint:
        point = grid().snap(*cursor);
        snappedPointFlag = 1;
        break;
    case inputCodeNearestPoint:
        if (!database)
            return 1;
        snapToNearestPoint(data, database, point, entry);
        break;
    default:
        return 1;
    }
    // Reached only by accepted events: the refusals above return before either list has changed.
    data->pushPoint(point);
    data->appendElement(entry);
    return 0;
}

// The window and fence selections.

short C_window_select::check(C_asm_data *data, C_point *cursor, short code)
{
    C_element_list selected;
    if (!selectInWindow(data, cursor, code, &C_database::selectInsideWindow, typeSetAll, selected))
        return 1;
    addFoundElements(data, selected);
    return 0;
}

short C_fence_select::check(C_asm_data *data, C_point *cursor, short code)
{
    C_element_list selected;
    // Answer 1 also covers a left click whose corner has been taken; the state then waits for
    // further corners.
    if (!selectInFence(data, *cursor, code, &C_database::selectInPolygon, selected))
        return 1;
    addFoundElements(data, selected);
    return 0;
}

// The typed direction.

namespace {

// How far the typed direction's point lies: beyond any drawing, so that it stands for the
// direction alone.
inline constexpr double farDistance = 1e20;

} // namespace

short C_direction_point_input::check(C_asm_data *data, C_point *cursor, short code)
{
    if (code != 'W' && code != 'w')
        return C_point_input().check(data, cursor, code);
    double typed = 0.0;
    C_message(messageDirection).askDouble(typed);
    // The angle unit is the number of units in a full circle: with 360, a typed 90 becomes pi / 2.
    const double angle = typed * 2.0 * std::numbers::pi / settings().getAngleUnit();
    const C_point latest = *data->getPoint(0);
    // Point 1 is the second-latest, so this is the direction in which the last segment arrives; a
    // typed 0 goes straight on.
    const double lastSegment = data->getPoint(1)->angleTo(latest);
    C_matrix rotation;
    rotation.setRotationAbout(latest, lastSegment);
    // The far point is set out from the origin, not from latest. At 1e20 neighbouring doubles lie
    // 16384 apart, so an offset of a few hundred units would not alter the direction. After a
    // segment pointing along +y, a typed quarter turn yields a point far out along -x.
    data->pushPoint(
        rotation.transform(C_point(std::cos(angle) * farDistance, std::sin(angle) * farDistance)));
    return 0;
}
