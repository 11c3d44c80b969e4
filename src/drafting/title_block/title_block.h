#pragma once

class C_command_registry;
class C_system_function_registry;

// The title block's fields and the exchange with the title-block program: system function 132,
// which the title-block form of the window calls.
void registerTitleBlockFamily(C_system_function_registry &functions, C_command_registry &commands);
