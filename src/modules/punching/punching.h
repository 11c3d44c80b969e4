#pragma once

class C_command_registry;
class C_system_function_registry;

// The punching program: punching tools given to circles with axes (command 188) and the
// program of a sheet written for the punching machine (command 192).
void registerPunchingModule(C_system_function_registry &functions, C_command_registry &commands);
