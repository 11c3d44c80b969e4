#pragma once

// The process-wide state of the devices floor back to its start (for tests): the surface's
// echo switches, the plotting switches, pens and colours, and the NC path.
void resetDevicesFloor();
