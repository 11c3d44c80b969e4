/*
 * Passes the command registry on to the punching commands; registers no system functions.
 */
#include "modules/punching/punching.h"

#include "modules/punching/punch_commands.h"

void registerPunchingModule(C_system_function_registry &, C_command_registry &commands)
{
    registerPunchCommands(commands);
}
