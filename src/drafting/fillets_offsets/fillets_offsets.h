#pragma once

class C_command_registry;
class C_system_function_registry;

// Fillets, corners and chamfers, and offset copies of elements. Commands 22, 25, 26, 55, 70,
// 184, 214, 262, 278, 286, 306; Bearbeiten (bearb.menu).
void registerFilletOffsetFamily(C_system_function_registry &functions, C_command_registry &commands);
