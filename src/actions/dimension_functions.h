#pragma once

class C_system_function_registry;

// The functions that change the selected dimensions: 78 gives each selected dimension the arrow
// type of the current dimension style; 102 lets every selected element take a dimension scale
// (code 0 or 1 the first, 2 the second), message 30 when nothing is selected.
void registerDimensionFunctions(C_system_function_registry &registry);
