/*
 * Defines two point-driven commands as constant state tables and registers them under 87 and 250.
 * In the side view table the rows are passed in turn, with handlers after the second and fourth
 * points only, and the last row leads back to the first. The top view table has one row that
 * repeats itself.
 */
#include "modules/screws/screw_commands.h"

#include "modules/screws/screw_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/point_input.h"

namespace {

constexpr C_state_row sideViewStates[] = {
    {1, 1, catalogueMessage<440>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<441>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_screw_sizes>},
    {3, 3, catalogueMessage<394>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<472>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_screw_joint>},
};

constexpr C_state_row topViewStates[] = {
    {0, 0, catalogueMessage<394>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_screw_top_view>},
};

constexpr C_command_table sideViewCommand{suspendsRunning, sideViewStates};
constexpr C_command_table topViewCommand{suspendsRunning, topViewStates};

} // namespace

void registerScrewCommands(C_command_registry &registry)
{
    registry.registerCommand(87, buildCommand<sideViewCommand>);
    registry.registerCommand(250, buildCommand<topViewCommand>);
}
