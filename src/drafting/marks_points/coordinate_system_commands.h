#pragma once

class C_command_registry;

// The commands of the coordinate system, each suspending the running command: the zero point
// (42) and the grid origin (39) at a point, the coordinate rotation (53) and the dimension
// direction (267) taken from a picked element.
void registerCoordinateSystemCommands(C_command_registry &registry);
