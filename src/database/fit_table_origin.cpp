/*
 * Keeps one program-wide point in step with the group of one name; reading replaces it,
 * transforming maps it.
 */
#include "database/fit_table_origin.h"

#include "database/group.h"
#include "devices/display.h"

namespace {

bool isFitTable(const C_group &group)
{
    return group.getName() == fitTableGroupName;
}

} // namespace

C_point &fitTableOrigin()
{
    static C_point origin = fitTableStart;
    return origin;
}

void noteFitTableRead(C_group &group)
{
    if (!isFitTable(group))
        return;
    const C_box box = group.getStoredBox();
    fitTableOrigin() = C_point(box.min.x, box.max.y);
}

void noteFitTableTransform(C_group &group, const C_matrix &m)
{
    if (!isFitTable(group))
        return;
    if (C_display *display = mainDisplay())
        group.draw(display, 1);
    // Builds on the previous value, so calling this twice for one transform moves the origin
    // twice.
    fitTableOrigin() = m.transform(fitTableOrigin());
}
