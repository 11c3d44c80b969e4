#pragma once

class C_command_registry;

// The spline commands: 118 an open spline through points, 120 a closed one (the last point given
// twice ends the input), 119 move a control point and set its tangent, 130 insert a control point
// (or extend an open spline at an end and place the new end), 116 delete a control point, 121
// recompute the tangents by interpolation.
void registerSplineCommands(C_command_registry &registry);
