#pragma once

class C_command_registry;
class C_system_function_registry;

// Dimensions: linear (two points, chain, baseline), of an element (length, radius, diameter),
// angles, three-point and coordinate dimensions, their editing, fits and tolerances, and the
// drawing references. Commands 40, 41, 54, 56 to 59, 85, 86, 88, 96, 97, 104, 115, 199, 204,
// 211 to 213, 215, 216, 228, 275, 276, 280 to 285, 287, 288, 290, 292, 293; system functions
// 78, 102, 106 (a typed tolerance), 110, 111, 120, 123, 125; Bemaßung (bemass.menu), Passung
// and Bearbeiten.
void registerDimensionFamily(C_system_function_registry &functions, C_command_registry &commands);
