#pragma once

class C_command_registry;

// The pipe commands. Each asks the nominal pipe width when it starts, then draws: 132 a pipe run
// between two points, 133 a bend, 135 a chain of runs with bends at the corners and 136 a chain
// with mitred corners. A pipe may start on a picked line or arc and continue it.
void registerPipeCommands(C_command_registry &registry);
