#pragma once

class C_system_function_registry;

// The controller floor's list of system functions: the table's own functions, the settings
// functions, the drawing, grid, window and selection functions, the plot function, the NC
// top-view functions, the information function and the label functions, each registered by the
// unit that defines it. A second call changes nothing.
void registerControllerSystemFunctions();

// The functions the table itself gives: 68, 70, 107, 114, 115 and 119, and the settings object
// as 10.
void registerControllerFunctions(C_system_function_registry &registry);
