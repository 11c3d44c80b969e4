#include "drafting/groups_clipboard/group_steps.h"

#include "inputs/flash_steps.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "database/group.h"
#include "database/type_codes.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageNoGroup = 257;
constexpr int messageLayerLocked = 23;
constexpr int questionDissolveGroup = 87;

// The drawing drawn anew when it shows the hot group apart from the rest.
void redrawForHotGroup(C_database &database)
{
    if (settings().getMarkOutsideHotGroup())
        database.redrawAll(mainDisplay());
}

// The group-like element among the members of the hot group nearest to point 0; null when
// none is there. Every element of that set is a group.
C_group *pickedGroup(C_database &database, C_asm_data *data)
{
    return static_cast<C_group *>(
        database.pick(*data->getPoint(0), 0, database.getHotGroup(), typeSetGroupsAreas));
}

} // namespace

short A_hot_group_at_point::DoIt(C_asm_data *data, C_point, int)
{
    C_database &database = *currentDatabase();
    database.pickHotGroup(*data->getPoint(0));
    redrawForHotGroup(database);
    return 0;
}

short A_select_hot_group::DoIt(C_asm_data *data, C_point, int)
{
    C_database &database = *currentDatabase();
    if (C_group *group = pickedGroup(database, data)) {
        flashOnCanvas(group);
        database.group_hot(group);
        redrawForHotGroup(database);
    } else {
        C_message(messageNoGroup).show();
    }
    return 0;
}

short A_delete_group::DoIt(C_asm_data *data, C_point, int)
{
    C_database &database = *currentDatabase();
    C_group *group = pickedGroup(database, data);
    if (!group || group->type() == typeHatch)
        return 0;
    if (!group->isOnEditableLayer()) {
        C_message(messageLayerLocked).show();
        return 0;
    }
    flashOnCanvas(group);
    if (!C_message(questionDissolveGroup).askYesNo())
        return 0;
    database.deleteGroup(group);
    redrawForHotGroup(database);
    return 0;
}
