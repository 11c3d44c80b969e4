#pragma once

class C_command_registry;

// The commands that hand a picked group to the PDM client, started by the PDM link: 273 flashes
// the picked group and stores it with the next point as its origin; 274 runs the pending
// operation on the picked group. 268 and 269 pick a group and a point and do nothing with them.
// All four suspend the running command, which goes on when they return to their first state.
void registerPdmCommands(C_command_registry &registry);
