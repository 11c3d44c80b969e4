/*
 * Keeps one process-wide pointer to the hooks in use, never null because a null argument selects
 * the static default object.
 */
#include "settings/view_hooks.h"

#include "settings/settings.h"

void C_view_hooks::setGridOn(int on)
{
    settings().getGridParams()->gridSwitch = on;
}

namespace {
C_view_hooks noView;
C_view_hooks *current = &noView;
} // namespace

C_view_hooks &viewHooks()
{
    return *current;
}

void setViewHooks(C_view_hooks *installed)
{
    current = installed ? installed : &noView;
}
