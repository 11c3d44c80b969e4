/*
 * Binds four command numbers to tables that pair an input check with the step that uses the input.
 * Three tables come from the short suspending form, which takes a number, a check and a step; the
 * rotation's table is written out because it also names a function to run at its start.
 */
#include "drafting/marks_points/coordinate_system_commands.h"

#include "controller/defaults_functions.h"
#include "drafting/marks_points/coordinate_system_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "settings/settings.h"

namespace {

// The coordinate rotation belongs to the plane coordinate system: the axonometric mode ends as
// soon as command 53 starts, before any input.
void leaveAxonometricMode()
{
    endAxonometricMode(settings());
}

constexpr C_command_table zeroPointCommand =
    suspending<131, C_point_origin_input, A_drawing_origin>;
constexpr C_command_table gridOriginCommand = suspending<121, C_point_origin_input, A_grid_origin>;
// The third entry is the start function; the short form used for the other commands has no place
// for it here.
constexpr C_command_table rotateCoordsCommand{
    suspendsRunning,
    repeatedStates<catalogueMessage<166>, C_pick_line_arc_construction, A_rotation_from_element>,
    leaveAxonometricMode};
constexpr C_command_table directionFromLineCommand =
    suspending<166, C_pick_straight, A_angle_from_line>;

} // namespace

void registerCoordinateSystemCommands(C_command_registry &registry)
{
    // The registry receives the building function, not a finished command, so nothing is built
    // during registration.
    registry.registerCommand(42, buildCommand<zeroPointCommand>);
    registry.registerCommand(39, buildCommand<gridOriginCommand>);
    registry.registerCommand(53, buildCommand<rotateCoordsCommand>);
    registry.registerCommand(267, buildCommand<directionFromLineCommand>);
}
