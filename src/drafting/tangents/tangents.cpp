/*
 * Hands the command registry to the tangent commands first, then to the touching-circle commands.
 */
#include "drafting/tangents/tangents.h"

#include "drafting/tangents/tangent_circle_commands.h"
#include "drafting/tangents/tangent_commands.h"

void registerTangentFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerTangentCommands(commands);
    registerTangentCircleCommands(commands);
}
