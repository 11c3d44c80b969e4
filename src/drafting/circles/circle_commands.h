#pragma once

class C_command_registry;

// The commands that draw circles, arcs, ellipses and slots: 5 circle by centre and radius or
// diameter, 6 circle through three points, 7 arc by centre, start and end, 8 arc through three
// points, 9 ellipse, 50 and 51 the circle with centre lines as 5 and 6, 52 the ellipse with
// centre lines as 9, 73 circle of a given radius through two points, 308 slot, 27 circle of a
// given radius touching two circles or arcs.
// Started in the axonometric mode, commands 5 to 8 draw the circles and arcs of the current
// axonometric plane, which show as ellipses and elliptic arcs.
void registerCircleCommands(C_command_registry &registry);
