#pragma once

class C_command_registry;

// The commands of the punching program; both suspend the running command. 188 gives a picked
// circle with axes its punching tool; 192 writes the program of the sheet in a window of two
// points, drawn as a rubber-band rectangle.
void registerPunchCommands(C_command_registry &registry);
