#pragma once

class C_command_registry;
class C_system_function_registry;

// The link to the product-data management client: drawings handed over and taken back, groups
// delivered and placed (system function 122, commands 268, 269, 273 and 274), and the
// information file the client leaves for a drawing, which fills its title block (system function
// 135). The file commands that store drawings for the client stay with the file commands.
void registerPdmModule(C_system_function_registry &functions, C_command_registry &commands);
