/*
 * Describes command 195 as a table of states and registers it. The first three rows accept a curve
 * through C_pick_new_curve: two of them flash it, the third solves for the touching circles. The
 * last row hands button events to A_choose_tangent_circle.
 */
#include "drafting/tangents/tangent_circle_commands.h"

#include "drafting/tangents/tangent_circle_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/selection_functions.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/special_inputs.h"
#include "settings/messages.h"

namespace {

// Three different lines or circles, then the buttons choose among the touching circles.
constexpr C_state_row circleTangent3States[] = {
    {1, 1, catalogueMessage<814>, checkOf<C_pick_new_curve>, noFeedback,
     handlerOf<A_flash_elements>},
    {2, 2, catalogueMessage<829>, checkOf<C_pick_new_curve>, noFeedback,
     handlerOf<A_flash_elements>},
    {3, 0, catalogueMessage<830>, checkOf<C_pick_new_curve>, noFeedback,
     handlerOf<A_circle_tangent_3>},
    {0, 3, catalogueMessage<909>, checkOf<C_button_input>, noFeedback,
     handlerOf<A_choose_tangent_circle>},
};

// Runs the same selection function that A_choose_tangent_circle uses once a circle has been taken.
void clearCandidates()
{
    C_clear_candidates().execute(0, "");
}

constexpr C_command_table circleTangent3Command{replacesRunning, circleTangent3States, nullptr,
                                                clearCandidates};

} // namespace

// buildCommand receives the table as a template argument, so the table and its rows must remain
// compile-time constants.
void registerTangentCircleCommands(C_command_registry &registry)
{
    registry.registerCommand(195, buildCommand<circleTangent3Command>);
}
