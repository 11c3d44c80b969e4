#pragma once

class C_command_registry;
class C_system_function_registry;

// The screw library: screw joints (bolt, washers, nuts and the holes they pass) chosen from the
// size tables (".var") of the library and drawn by its drawing macros (".doit"), in side or top
// view. Commands 87 and 250 place them, system function 55 sets the joint up; the screw dialog
// belongs to the window (ui/menu_select.h).
void registerScrewsModule(C_system_function_registry &functions, C_command_registry &commands);
