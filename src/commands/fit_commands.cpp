/*
 * Describes the fit and tolerance commands as tables of one state each and registers them by
 * number. Both answers of a handler lead back to state 0, so a command clears its input after each
 * pick and stays ready for another.
 */
#include "commands/fit_commands.h"

#include "actions/fit_steps.h"
#include "commands/command_registry.h"
#include "commands/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

constexpr C_state_row applyFitStates[] = {
    {0, 0, catalogueMessage<854>, checkOf<C_pick_dimension>, noFeedback, handlerOf<A_apply_fit>},
};

// The only table here that takes a point instead of a picked dimension, since the row is found
// from the place clicked.
constexpr C_state_row showRowDimensionsStates[] = {
    {0, 0, catalogueMessage<855>, checkOf<C_point_input>, noFeedback, handlerOf<A_show_fit_row>},
};

constexpr C_state_row showDimensionRowStates[] = {
    {0, 0, catalogueMessage<856>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_show_dimension_row>},
};

constexpr C_state_row removeFitStates[] = {
    {0, 0, catalogueMessage<904>, checkOf<C_pick_dimension>, noFeedback, handlerOf<A_remove_fit>},
};

constexpr C_state_row toggleToleranceStates[] = {
    {0, 0, catalogueMessage<946>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_toggle_tolerance>},
};

constexpr C_command_table applyFitCommand{replacesRunning, applyFitStates};
constexpr C_command_table showRowDimensionsCommand{replacesRunning, showRowDimensionsStates};
constexpr C_command_table showDimensionRowCommand{replacesRunning, showDimensionRowStates};
constexpr C_command_table removeFitCommand{replacesRunning, removeFitStates};
constexpr C_command_table toggleToleranceCommand{replacesRunning, toggleToleranceStates};

} // namespace

// The numbers have gaps: 214 is not registered here. A number that another group has already taken
// would keep that group's command.
void registerFitCommands(C_command_registry &registry)
{
    registry.registerCommand(211, buildCommand<applyFitCommand>);
    registry.registerCommand(212, buildCommand<showRowDimensionsCommand>);
    registry.registerCommand(213, buildCommand<showDimensionRowCommand>);
    registry.registerCommand(215, buildCommand<removeFitCommand>);
    registry.registerCommand(228, buildCommand<toggleToleranceCommand>);
}

