/*
 * Registers the commands for the numbered marks and for the coordinate system with the command
 * registry.
 */
#include "drafting/marks_points/marks_points.h"

#include "drafting/marks_points/coordinate_system_commands.h"
#include "drafting/marks_points/mark_commands.h"

void registerMarkFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerMarkCommands(commands);
    registerCoordinateSystemCommands(commands);
}
