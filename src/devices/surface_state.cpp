/*
 * Keeps one shared instance; a reset assigns in place, so references stay valid.
 */
#include "devices/surface_state.h"

namespace {

C_surface_state state;

} // namespace

C_surface_state &surfaceState()
{
    return state;
}

void resetSurfaceState()
{
    state = C_surface_state();
}
