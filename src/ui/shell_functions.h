#pragma once

class C_system_function_registry;

// The shell's own system functions: the menu selection, the document viewer, the layer commands
// and the text-style table.
void registerShellSystemFunctions(C_system_function_registry &registry);
