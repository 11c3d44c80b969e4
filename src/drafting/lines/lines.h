#pragma once

class C_command_registry;
class C_system_function_registry;

// Straight lines: line, line chain (also ending in an arrowhead), rectangle, regular polygon,
// perpendiculars and bisectors, construction lines, cross marks on a grid and the line styles
// cut into pieces. Commands 1 to 4, 48, 49, 80, 131, 141, 148, 149, 187, 240, 241; the main
// menu (std.menu) and Bearbeiten / Extra for the styles.
void registerLineFamily(C_system_function_registry &functions, C_command_registry &commands);
