/*
 * Limits picks to the geometry and text type set; the layer test precedes the scale change, so a
 * refused element leaves the drawing scale alone.
 */
#include "actions/delete_checks.h"

#include "controller/type_sets.h"
#include "database/geometric.h"
#include "settings/messages.h"

namespace {

constexpr int messageLayerLocked = 23;

} // namespace

C_pick_drawable::C_pick_drawable() : C_pick_check(typeSetGeometryTexts, 0, Order::pushFirst) {}

bool C_pick_drawable::takes(C_geometric *element)
{
    if (!element->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return false;
    }
    adoptElementScale(element);
    return true;
}
