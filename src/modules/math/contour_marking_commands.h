#pragma once

class C_command_registry;

// The marking commands of the section properties: 142 marks closed contours as outer contours,
// 143 as holes, one contour per pick; 126 marks a horizontal or vertical reference line and has
// the math module compute at once. Starting 142 or 143 while no contour is newly marked drops
// the contours of the last computation, so that a fresh set is collected.
void registerContourMarkingCommands(C_command_registry &registry);
