#pragma once

class C_command_registry;

// 131 asks the cross angle and the grid spacing and puts cross marks on that grid point by point;
// 141 replaces every picked line, arc or fillet with a patterned line type by its pieces.
void registerCrossStyleCommands(C_command_registry &registry);
