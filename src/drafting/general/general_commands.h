#pragma once

class C_command_registry;

// The idle commands 0, 33, 98, 107, 145 to 147, 206, 209, 210, 219, 220, 238, 239, 242 to 246, 251
// and 252: each ends the running and the suspended command and leaves the program waiting with an
// empty prompt; a point given is taken and dropped again.
void registerIdleCommands(C_command_registry &registry);

// The commands of the general module that take something from a picked element: the drawing
// scale (72), the current layer (291), the selection of a layer's elements (305) and the debug
// dump of an element (36). Beside them the commands that take input and change nothing: three
// typed points (94, 95, 99), a point (105), a picked group (134, 171) and points under the
// argument text as prompt (159).
void registerGeneralCommands(C_command_registry &registry);
