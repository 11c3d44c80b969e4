#pragma once

class C_command_registry;
class C_system_function_registry;

// Groups and the clipboard: grouping, naming and reporting groups, placing loaded groups and
// framed labels, copying and cutting regions through the clipboard and exporting a group.
// The hot group, at a point or picked, and dissolving a group. Commands 21, 29, 60, 61, 84, 106,
// 111 to 113, 182, 183, 189 to 191, 207, 208, 217, 218, 265, 266, 303, 304; system function 4;
// Extra (extra.menu), Bemaßung, Datei and PDM.
void registerGroupClipboardFamily(C_system_function_registry &functions, C_command_registry &commands);
