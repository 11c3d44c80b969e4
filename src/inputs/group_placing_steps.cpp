/*
 * Places copies of the group that a file or clipboard command has loaded. The first two steps
 * prepare the loaded group itself, so their effect carries into each later placement. The placing
 * steps go through placeCopy, which checks that there is something to place, and placeTurnedCopy,
 * which copies, positions and draws. That call empties the collected input, so a step appends its
 * copy only afterwards.
 */
#include "inputs/group_placing_steps.h"

#include "inputs/new_elements.h"
#include "controller/asm_data.h"
#include "database/address_map.h"
#include "database/database.h"
#include "exchange/file_commands.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageNoGroupToPlace = 249;

// A copy of the group placed at the point. Null (message shown) without a group.
C_geometric *placeCopy(C_asm_data *data, C_point insertion)
{
    C_geometric *pending = placementCopy();
    // A missing current drawing is reported with the same message as a missing group.
    if (!pending || !currentDatabase()) {
        C_message(messageNoGroupToPlace).show();
        return nullptr;
    }
    return placeTurnedCopy(*pending, data, insertion);
}

// Point 1 when more than one point is stacked, else point 0.
C_point insertionPoint(C_asm_data *data)
{
    // Point 0 is the latest: with two points the first click places the group and the second turns
    // it. With one point both roles fall on it, which gives angle 0.
    return *data->getPoint(data->getPointCount() > 1 ? 1 : 0);
}

} // namespace

C_geometric *placeTurnedCopy(C_geometric &source, C_asm_data *data, C_point insertion)
{
    // Read before data->clear() below discards the points. With insertion (10, 5) and point 0 at
    // (10, 8) the copy makes a quarter turn, so its point (2, 0) lands at (10, 7).
    const C_point direction = *data->getPoint(0);
    const double angle = direction == insertion ? 0.0 : insertion.angleTo(direction);
    C_matrix placing;
    placing.setRotationTranslation(angle, insertion);

    C_address_map map;
    C_geometric *copy = source.copyWithMap(map);
    copy->clearOrigin(map);
    currentDatabase()->add(copy);
    copy->transform(placing);
    // Drawn only after the transform; earlier it would appear at the origin, unturned.
    drawOnCanvas(copy);

    data->clear();
    data->pushPoint(insertion);
    return copy;
}

short A_group_to_write_layer::DoIt(C_asm_data *, C_point, int)
{
    if (C_geometric *pending = placementCopy())
        pending->setLayer(settings().getWritingLayer());
    return 0;
}

short A_filter_pending_group::DoIt(C_asm_data *, C_point, int)
{
    if (C_filecommands *files = fileCommands())
        files->getPasteGroup().keepEditableMembers();
    return 0;
}

short A_place_group::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *copy = placeCopy(data, insertionPoint(data));
    if (!copy)
        return 1;
    data->appendElement(copy);
    return 0;
}

short A_place_group_at::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *copy = placeCopy(data, *data->getPoint(1));
    if (!copy)
        return 1;
    data->appendElement(copy);
    return 0;
}

short A_place_group_members::DoIt(C_asm_data *data, C_point, int)
{
    // Nothing is appended to the element list, so no entry is left pointing to the group dissolved
    // below.
    C_geometric *copy = placeCopy(data, insertionPoint(data));
    if (!copy)
        return 1;
    // A copy of a group dissolves into the group that received it; a single element stays.
    if (copy->type() == C_group::typeCode)
        currentDatabase()->deleteGroup(static_cast<C_group *>(copy));
    return 0;
}
