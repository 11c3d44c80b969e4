/*
 * Adds the circle family's commands to the command registry through registerCircleCommands.
 */
#include "drafting/circles/circles.h"

#include "drafting/circles/circle_commands.h"

void registerCircleFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerCircleCommands(commands);
}
