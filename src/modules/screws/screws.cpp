/*
 * Enters screw commands in one registry and screw system functions in the other.
 */
#include "modules/screws/screws.h"

#include "modules/screws/screw_commands.h"
#include "modules/screws/screw_steps.h"

void registerScrewsModule(C_system_function_registry &functions, C_command_registry &commands)
{
    registerScrewCommands(commands);
    registerScrewFunctions(functions);
}
