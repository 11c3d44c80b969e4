#pragma once

class C_command_registry;
class C_system_function_registry;

// Numbered marks and the coordinate system: coordinate-table points, coordinate points and
// position-number balloons; the zero point, the grid origin, the coordinate rotation and the
// dimension direction taken from an element. Commands 39, 42, 53, 114, 267, 277, 279, 289;
// Bemaßung (bemass.menu) and System.
void registerMarkFamily(C_system_function_registry &functions, C_command_registry &commands);
