#pragma once

class C_system_function_registry;

// The shell's own system functions: the menu selection, the outside editors and the shell
// command, the main frame's flag, the cross-hair, the document viewer, the layer commands, the
// screw menus, the two title-block forms and the text-style table.
void registerShellSystemFunctions(C_system_function_registry &registry);
