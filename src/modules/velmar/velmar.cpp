/*
 * Registers commands only; the system function registry is left untouched.
 */
#include "modules/velmar/velmar.h"

#include "modules/velmar/velmar_commands.h"

void registerVelmarModule(C_system_function_registry &, C_command_registry &commands)
{
    registerVelmarCommands(commands);
}
