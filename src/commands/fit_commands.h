#pragma once

class C_command_registry;

// The fit commands, each with one state and replacing the running command: 211 gives the picked
// dimension the current fit, 212 shows the dimensions of a clicked fit-table row, 213 the row of
// a picked dimension, 215 takes a dimension's fit away and 228 switches its tolerance display.
void registerFitCommands(C_command_registry &registry);

