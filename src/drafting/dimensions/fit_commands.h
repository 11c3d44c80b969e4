#pragma once

class C_command_registry;
class C_system_function_registry;

// The fit commands, each with one state and replacing the running command: 211 gives the picked
// dimension the current fit, 212 shows the dimensions of a clicked fit-table row, 213 the row of
// a picked dimension, 215 takes a dimension's fit away and 228 switches its tolerance display.
void registerFitCommands(C_command_registry &registry);

// System function 106 lets the user pick a dimension and type its tolerance: symmetric, or an
// upper and a lower deviation.
inline constexpr int giveToleranceFunction = 106;
void registerToleranceFunction(C_system_function_registry &registry);
