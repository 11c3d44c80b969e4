#pragma once

class C_command_registry;

// The strand commands, drawing with the loaded profiles: 174 and 231 a straight piece between two
// points (snapped to the profile's angle steps, or square to a rotated coordinate system), 175 a
// bend at a corner of three points, 172 a bend leaving a piece tangentially, 232 and 233 a corner
// bend and a circular bend between two directions, 176 a strand of straight pieces continued by
// tangent bends, and 230 a strand whose pieces are collected in one strand group.
void registerStrandCommands(C_command_registry &registry);
