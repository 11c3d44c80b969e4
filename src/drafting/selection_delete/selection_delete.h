#pragma once

class C_command_registry;
class C_system_function_registry;

// The selection and deleting: picking elements, windows and polygons into the selection or out
// of it, moving them into groups, and deleting elements, segments, texts and hatches, cutting and
// dividing them. Commands 11, 16 to 19, 44 to 46, 81 to 83, 92, 101 to 103, 117, 144, 197, 202,
// 203, 295 to 299; system functions 30 to 32, 128, 129, 133, 137; the main menu and Bearbeiten.
void registerSelectionDeleteFamily(C_system_function_registry &functions, C_command_registry &commands);
