#pragma once

class C_command_registry;
class C_system_function_registry;

// The launcher that starts a command by its number (system function 20), the general commands
// that take a setting from a picked element or take input only, the idle commands and the
// withdrawn numbers. Commands 0, 33, 36, 72, 94, 95, 98, 99, 105, 107, 122 to 125, 134, 145 to
// 147, 153 to 157, 159, 171, 196, 198, 200, 201, 206, 209, 210, 219, 220, 229, 238, 239, 242 to
// 246, 251, 252, 291, 305; System (system.menu).
void registerGeneralFamily(C_system_function_registry &functions, C_command_registry &commands);
