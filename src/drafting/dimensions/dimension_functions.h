#pragma once

class C_system_function_registry;

// The functions that change the selected dimensions: 78 gives each selected dimension the arrow
// type of the current dimension style; 102 lets every selected element take a dimension scale
// (code 0 or 1 the first, 2 the second), message 30 when nothing is selected; 125 checks the
// dimensions of the drawing and writes its report to check_dims.txt in the temporary folder:
// code 0 shows the NC dimensions that lost their shared point, code 2 the dimensions attached to
// no element, codes 1 and 3 open the report in the text editor. The tolerance lookup (110) and
// the fit table (111) are shared with the table.
void registerDimensionFunctions(C_system_function_registry &registry);
