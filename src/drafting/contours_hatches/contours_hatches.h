#pragma once

class C_command_registry;
class C_system_function_registry;

// Contours and what fills them: closed contours found from picks or windows and their offsets,
// hatches and pattern hatches, filled colour areas and their order, and the 3D planes drawn
// from a contour. Commands 43, 109, 150, 158, 160 to 164, 166 to 170, 247, 263; system function
// 88, the pattern fill; Extra (extra.menu) and System.
void registerContourHatchFamily(C_system_function_registry &functions, C_command_registry &commands);
