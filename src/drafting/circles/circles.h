#pragma once

class C_command_registry;
class C_system_function_registry;

// Circles, arcs and ellipses, with and without centre lines, circles through points or of a
// given radius, and slots. Commands 5 to 9, 27, 50 to 52, 73, 308; the main menu (std.menu).
void registerCircleFamily(C_system_function_registry &functions, C_command_registry &commands);
