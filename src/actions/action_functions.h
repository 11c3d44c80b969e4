#pragma once

class C_system_function_registry;

// The system functions of the drafting command families: the selection list, the dimension
// functions, the group functions (4), the pattern fill (88), the transformation of the selection
// and the exchange with the title-block program (132).
void registerActionFunctions(C_system_function_registry &registry);
