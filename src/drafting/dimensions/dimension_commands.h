#pragma once

class C_command_registry;

// The commands that dimension linear distances from snapped points: 41 one dimension between
// two points, 57 a chain of dimensions each starting where the one before ended, 58 a baseline
// group of dimensions from one reference point, 204 more dimensions for a picked baseline group.
void registerLinearDimensionCommands(C_command_registry &registry);
