/*
 * Turns window corners or fence corners into elements on the element list of the running command.
 * Each check first gets its corner onto the point stack, then runs a database selection passed as
 * a member pointer into a local list, and finally merges that list into the command's data. The
 * two checks for editable elements filter out locked layers before the merge, while the group
 * check merges all it found.
 */
#include "inputs/selection_checks.h"

#include "inputs/point_input.h"
#include "controller/asm_data.h"
#include "controller/type_sets.h"
#include "database/database.h"
#include "devices/key_codes.h"
#include "settings/messages.h"

#include <utility>
#include <vector>

namespace {

inline constexpr int messageLayerLocked = 23;

// The elements the blank is cut from.
inline constexpr C_type_set blankTypes{15, 11, 31, 12, 16, 26, 0};

// Takes the elements on locked layers out of the list; true when there were any.
bool dropLockedElements(C_element_list &found)
{
    C_element_list editable;
    bool dropped = false;
    // get takes each element out of found, so the list is empty when the kept ones move back; a
    // locked element merely drops out of the result.
    while (C_geometric *element = found.get()) {
        if (element->isOnEditableLayer())
            editable.append(element);
        else
            dropped = true;
    }
    found.take(editable);
    return dropped;
}

// The editable ones of the found elements join the element list; message 23 when some were
// left out.
void addEditableElements(C_asm_data *data, C_element_list &found)
{
    const bool dropped = dropLockedElements(found);
    addFoundElements(data, found);
    if (dropped)
        C_message(messageLayerLocked).show();
}

} // namespace

C_fence_polygon::C_fence_polygon(C_asm_data *data)
{
    // Index 0 is the latest point. With A, B and C pushed in that order the corners become C, A,
    // B, C, which closes the polygon.
    corners.push_back(*data->getPoint(0));
    for (int i = data->getPointCount() - 1; i >= 0; --i)
        corners.push_back(*data->getPoint(i));
    listCorners();
}

C_fence_polygon::C_fence_polygon(std::vector<C_point> points) : corners(std::move(points))
{
    listCorners();
}

// The outline points into the vector's storage, so this runs once the corners are complete; adding
// a corner later could move them and leave the outline dangling.
void C_fence_polygon::listCorners()
{
    for (C_point &corner : corners)
        outline.append(&corner);
}

// The arguments point to list entries, which are themselves element pointers, hence the double
// indirection.
int compareElementEntries(const void *a, const void *b)
{
    return C_geometric::compareAddresses(*static_cast<C_geometric *const *>(a),
                                         *static_cast<C_geometric *const *>(b));
}

void addFoundElements(C_asm_data *data, C_element_list &found)
{
    if (!found.isEmpty())
        data->addElements(&found, compareElementEntries);
}

bool selectInWindow(C_asm_data *data, C_point *cursor, short code, T_window_selection select,
                    const C_type_set &types, C_element_list &found)
{
    // Success has pushed one point, so index 0 is the new corner and index 1 the first corner,
    // which must already be on the stack.
    if (C_point_input().check(data, cursor, code) != 0)
        return false;
    if (C_database *database = currentDatabase()) {
        const C_box window(*data->getPoint(0), *data->getPoint(1));
        (database->*select)(window, found, 0, database->getHotGroup(), types);
    }
    return true;
}

bool selectInFence(C_asm_data *data, const C_point &cursor, short code, T_polygon_selection select,
                   C_element_list &found)
{
    // Pushed before the code is tested, because a refused left click must still leave its corner
    // behind.
    data->pushPoint(cursor);
    if (code == inputCodeGridPoint)
        return false;
    if (C_database *database = currentDatabase()) {
        const C_fence_polygon polygon(data);
        (database->*select)(polygon.get(), found, 0, database->getHotGroup(), typeSetAll);
    }
    return true;
}

short C_window_select_editable::check(C_asm_data *data, C_point *cursor, short code)
{
    C_element_list found;
    if (!selectInWindow(data, cursor, code, &C_database::selectByWindow, typeSetAll, found))
        return 1;
    // Tested before locked elements are dropped, so a window holding only locked ones still clears
    // the earlier input.
    if (!found.isEmpty()) {
        data->clear();
        addEditableElements(data, found);
    }
    return 0;
}

short C_fence_select_editable::check(C_asm_data *data, C_point *cursor, short code)
{
    C_element_list found;
    if (!selectInFence(data, *cursor, code, &C_database::selectInsidePolygon, found))
        return 1;
    addEditableElements(data, found);
    return 0;
}

short C_window_select_groups::check(C_asm_data *data, C_point *cursor, short code)
{
    C_database *database = currentDatabase();
    // Counts as open without a drawing, so the closing branch below never dereferences a null
    // database.
    const bool wereOpen = !database || database->areGroupsOpen();
    if (database)
        database->setGroupsOpen();
    C_element_list found;
    const bool taken =
        selectInWindow(data, cursor, code, &C_database::selectByWindow, blankTypes, found);
    // Comes before the refusal is answered, so that a refused corner does not leave the groups
    // open either.
    if (!wereOpen)
        database->setGroupsClosed();
    if (!taken)
        return 1;
    addFoundElements(data, found);
    return 0;
}
