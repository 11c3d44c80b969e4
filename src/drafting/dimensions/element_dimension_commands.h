#pragma once

class C_command_registry;

// The dimension commands beyond the linear family: 40 the dimension of a picked line, arc,
// circle or ellipse (length, radius, diameter), 104 the angle between two lines, 54 the angle of
// an arc or between two lines, 96 and 97 the three-point linear and angle dimensions, 287 the
// angles that drive their elements and 288 their continuation from a picked one, 290 the
// coordinate dimension of a snapped point.
void registerElementDimensionCommands(C_command_registry &registry);
