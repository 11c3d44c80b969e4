/*
 * Passes the registries on: the catalogue functions go into the function registry, the withdrawn,
 * idle and general commands into the command registry.
 */
#include "drafting/general/general.h"

#include "drafting/general/general_commands.h"
#include "drafting/general/withdrawn_commands.h"
#include "inputs/command_launcher.h"

void registerGeneralFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerCatalogueFunctions(functions);
    registerWithdrawnCommands(commands);
    registerIdleCommands(commands);
    registerGeneralCommands(commands);
}
