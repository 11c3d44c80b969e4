/*
 * Passes the command registry on to the registrations of the line and cross style commands.
 */
#include "drafting/lines/lines.h"

#include "drafting/lines/cross_style_commands.h"
#include "drafting/lines/line_commands.h"

void registerLineFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerLineCommands(commands);
    registerCrossStyleCommands(commands);
}
