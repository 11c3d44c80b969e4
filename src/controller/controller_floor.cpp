/*
 * Resets the shared grid and menu flag so one test cannot affect the next.
 */
#include "controller/controller_floor.h"

#include "controller/grid.h"
#include "controller/window_functions.h"

void resetControllerFloor()
{
    resetGrid();
    mainMenuLoaded = 0;
}
