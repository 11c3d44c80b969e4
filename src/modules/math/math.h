#pragma once

class C_command_registry;
class C_system_function_registry;

// The math module: the section properties of marked contours (area, centre of gravity, moments
// of inertia), computed by the outside program mathmodul and shown, written and placed as a
// report. System function 53; commands 142 and 143 mark outer contours and holes, 126 a
// reference line. Its dialogs belong to the window.
void registerMathModule(C_system_function_registry &functions, C_command_registry &commands);
