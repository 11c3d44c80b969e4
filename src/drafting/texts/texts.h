#pragma once

class C_command_registry;
class C_system_function_registry;

// Texts, point markers and labelled symbols: typing and editing texts, placing the current text
// or a marker at points, and the symbols with a label and value. Commands 10, 23, 47, 63, 151,
// 152, 177 to 181, 186, 270 to 272, 294; system functions 96 and 97; the main menu (std.menu)
// and Extra.
void registerTextFamily(C_system_function_registry &functions, C_command_registry &commands);
