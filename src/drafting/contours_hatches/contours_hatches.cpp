/*
 * Enters the family's commands into the command registry and its pattern fill into the system
 * function registry, through the registration function of each part.
 */
#include "drafting/contours_hatches/contours_hatches.h"

#include "drafting/contours_hatches/contour_commands.h"
#include "drafting/contours_hatches/filled_area_commands.h"
#include "drafting/contours_hatches/hatch_pattern_commands.h"
#include "inputs/pattern_fill.h"

void registerContourHatchFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerContourCommands(commands);
    registerFilledAreaCommands(commands);
    registerHatchPatternCommands(commands);
    registerPatternFill(functions);
}
