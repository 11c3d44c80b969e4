/*
 * Hands the command registry on to the trim commands; no system functions are added.
 */
#include "drafting/trims/trims.h"

#include "drafting/trims/trim_commands.h"

void registerTrimFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerTrimCommands(commands);
}
