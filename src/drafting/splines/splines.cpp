/*
 * Passes the command registry on to registerSplineCommands; the function registry stays unused.
 */
#include "drafting/splines/splines.h"

#include "drafting/splines/spline_commands.h"

void registerSplineFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerSplineCommands(commands);
}
