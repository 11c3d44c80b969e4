#pragma once

// The process-wide state of the controller floor back to its start (for tests): the grid and
// the main-menu-loaded flag.
void resetControllerFloor();
