#pragma once

class C_command_registry;
class C_system_function_registry;

// Moving, copying, rotating, mirroring and scaling the selection or one element, mapping into
// and out of the axonometric plane, and stretching by a window or fence. Commands 13 to 15, 20,
// 34, 35, 64 to 69, 74 to 77, 108, 110, 137 to 140, 185, 248, 249; system function 100;
// Bearbeiten (bearb.menu).
void registerTransformFamily(C_system_function_registry &functions, C_command_registry &commands);
