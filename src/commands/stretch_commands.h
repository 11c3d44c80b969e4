#pragma once

class C_command_registry;

// The stretch commands: 34 stretches what a window holds, 35 what a fence encloses, by the
// displacement from a base point to a target point.
void registerStretchCommands(C_command_registry &registry);
