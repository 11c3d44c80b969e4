/*
 * Restores process-wide device settings by calling the reset or setter of each module that holds
 * them.
 */
#include "devices/devices_floor.h"

#include "devices/display.h"
#include "devices/hpgl2_plotter.h"
#include "devices/nctop_list.h"
#include "devices/plot_colours.h"
#include "devices/surface_state.h"

void resetDevicesFloor()
{
    resetSurfaceState();
    setHpgl2Mode(0);
    setExportPenMapping(false);
    clearExportPens();
    resetPlotColours();
    resetNctopList();
}
