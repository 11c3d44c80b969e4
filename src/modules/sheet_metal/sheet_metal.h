#pragma once

class C_command_registry;
class C_system_function_registry;

// The sheet-metal blanks: strips, trays and corrections collected from the drawing, handed to
// the outside program kvd_blech and the developed blank placed back with its bend lines.
// System function 105 starts the commands 221 to 227.
void registerSheetMetalModule(C_system_function_registry &functions, C_command_registry &commands);
