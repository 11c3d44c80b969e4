#pragma once

class C_command_registry;
class C_system_function_registry;

// Open and closed splines through points and the editing of their control points and
// tangents. Commands 116, 118 to 121, 130; Extra (extra.menu).
void registerSplineFamily(C_system_function_registry &functions, C_command_registry &commands);
