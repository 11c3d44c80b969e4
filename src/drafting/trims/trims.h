#pragma once

class C_command_registry;
class C_system_function_registry;

// Trimming and extending an element to a point or to its crossing with another, and changing
// its length by a typed value. Commands 37, 38, 89 to 91; Bearbeiten (bearb.menu).
void registerTrimFamily(C_system_function_registry &functions, C_command_registry &commands);
