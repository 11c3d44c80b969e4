/*
 * Ties the punching steps to the commands 188 and 192: constant state tables give the prompt,
 * check, feedback and handler for each input, and buildCommand makes a registered command of each
 * table.
 */
#include "modules/punching/punch_commands.h"

#include "modules/punching/punch_program.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/feedbacks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

constexpr C_state_row toolStates[] = {
    {0, 0, catalogueMessage<786>, checkOf<C_pick_any>, noFeedback, handlerOf<A_punch_tool>},
};

// The first point has no handler because the step needs both corners; the rectangle and
// A_punch_program hang on the second.
constexpr C_state_row programStates[] = {
    {1, 1, catalogueMessage<784>, checkOf<C_point_track_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<785>, checkOf<C_point_track_input>,
     feedbackOf<C_rubber_rect_feedback>, handlerOf<A_punch_program>},
};

constexpr C_command_table toolCommand{suspendsRunning, toolStates};
constexpr C_command_table programCommand{suspendsRunning, programStates};

} // namespace

void registerPunchCommands(C_command_registry &registry)
{
    registry.registerCommand(188, buildCommand<toolCommand>);
    registry.registerCommand(192, buildCommand<programCommand>);
}
