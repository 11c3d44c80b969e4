/*
 * Walks nested plain groups depth first, handing every other element to one installed function.
 */
#include "database/old_nc_dimensions.h"

#include "database/group.h"

namespace {

T_old_nc_fix installedFix = nullptr;

} // namespace

void setOldNcDimensionFix(T_old_nc_fix fix)
{
    installedFix = fix;
}

bool writesOldNcDimensions(int version)
{
    return version >= 480 && version < 500;
}

void fixOldNcDimensions(C_group &group)
{
    if (!installedFix)
        return;
    C_group_iterator members(&group);
    while (C_geometric *member = members.next()) {
        // A group subclass with its own type code reaches the step whole, its members unvisited.
        if (member->type() == C_group::typeCode)
            fixOldNcDimensions(*static_cast<C_group *>(member));
        else
            installedFix(*member);
    }
}
