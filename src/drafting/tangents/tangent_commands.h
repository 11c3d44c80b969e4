#pragma once

class C_command_registry;

// The commands that draw tangents: 28 moves a line to touch a circle or arc, 30 the tangent from a
// point to a circle or arc, which follows the circle (in the axonometric mode to the ellipse that
// shows a circle of a plane), and 31 the line touching two circles or arcs.
void registerTangentCommands(C_command_registry &registry);
