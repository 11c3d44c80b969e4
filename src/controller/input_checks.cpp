/*
 * Picks the group that input checks search and carries a picked element's scale over to the
 * settings, reading the settings afresh at each call.
 */
#include "controller/input_checks.h"

#include "controller/grid.h"
#include "database/database.h"
#include "database/geometric.h"
#include "foundation/settings.h"

C_group *inputSearchGroup()
{
    C_database *database = currentDatabase();
    if (!database)
        return nullptr;
    return settings().getWholeDrawingScope() ? database->getRootGroup() : database->getHotGroup();
}

namespace {

bool carriesScale(int type)
{
    return type != 15 && type != 18 && type != 25 && type != 27;
}

} // namespace

void adoptElementScale(C_geometric *element)
{
    if (!element || !carriesScale(element->type()))
        return;
    const double scale = element->getScale();
    if (scale == settings().getScale())
        return;
    // Equal scales have returned above, which spares both redraws; the new scale is set between
    // erasing and drawing.
    grid().erase();
    settings().setScale(scale);
    grid().draw();
}
