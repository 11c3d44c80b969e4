#pragma once

class C_command_registry;

// The contour commands. 169 selects closed contours among copies of the elements of a window,
// one inside point after the other; 43 selects the contour through a picked curve, or the box
// of a picked text; 170 and 247 make the contour through a picked curve a new group. Each starts
// with an empty selection. 109 offsets the contour of the selection towards a point, at a
// distance asked as it starts; 263 offsets it through a point.
void registerContourCommands(C_command_registry &registry);
