/*
 * Enters the strand and element-tag commands into the command registry and the profile into the
 * system function registry.
 */
#include "modules/strands/strands.h"

#include "modules/strands/profile.h"
#include "modules/strands/strand_commands.h"
#include "modules/strands/tag_commands.h"

void registerStrandsModule(C_system_function_registry &functions, C_command_registry &commands)
{
    registerStrandCommands(commands);
    registerTagCommands(commands);
    registerProfile(functions);
}
