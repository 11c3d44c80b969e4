#pragma once

class C_command_registry;

// The commands of the link to the outside CAD system VELMAR. 253 places a symbol from the
// system's exchange file at a point, turned towards a second point. 260, 254 and 255 measure the
// horizontal distance, the vertical distance and the distance of two snapped points; 256 a
// line's length, 257 a circle's or arc's diameter; 258, 259 and 261 read a placed symbol's
// identifier. Each hands its value to the link. 254 replaces the running command, the others
// suspend it.
void registerVelmarCommands(C_command_registry &registry);
