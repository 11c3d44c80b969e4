#pragma once

class C_command_registry;

// The idle commands 0, 33, 98, 107, 145 to 147, 206, 209, 210, 219, 220, 238, 239, 242 to 246, 251
// and 252: each ends the running and the suspended command and leaves the program waiting with an
// empty prompt; a point given is taken and dropped again.
void registerIdleCommands(C_command_registry &registry);
