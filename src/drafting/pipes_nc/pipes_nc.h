#pragma once

class C_command_registry;
class C_system_function_registry;

// Pipe runs and bends of a nominal width, and the NC path built from lines, arcs and moves.
// Commands 127 to 129, 132, 133, 135, 136; Extra (extra.menu).
void registerPipeNcFamily(C_system_function_registry &functions, C_command_registry &commands);
