/*
 * Describes the commands of the VELMAR link as constant state tables and enters them under their
 * numbers. Placing a symbol has states of its own, with a feedback while the cursor moves. The
 * measuring commands share two templates, one for two snapped points and one for a single pick,
 * and differ in prompt, check and step. They also carry velmarCommandHook, which the symbol
 * command does without.
 */
#include "modules/velmar/velmar_commands.h"

#include "modules/velmar/velmar_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/input_checks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

constexpr C_state_row symbolStates[] = {
    {1, 0, catalogueMessage<1010>, checkOf<C_point_origin_input>,
     feedbackOf<C_velmar_symbol_place_feedback>, handlerOf<A_velmar_origin>},
    {0, 0, catalogueMessage<1011>, checkOf<C_point_origin_input>,
     feedbackOf<C_velmar_symbol_turn_feedback>, handlerOf<A_velmar_place>},
};

// The first point has no handler, so Step runs only once the second point is in. A new distance
// command needs just two prompts and a step.
template <int firstPrompt, int secondPrompt, class Step>
constexpr C_state_row twoPointStates[] = {
    {1, 0, catalogueMessage<firstPrompt>, checkOf<C_snap_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<secondPrompt>, checkOf<C_snap_point_input>, noFeedback,
     handlerOf<Step>},
};

// One pick is enough to run Step, so Check alone decides which elements the step gets to see.
template <int prompt, class Check, class Step>
constexpr C_state_row pickStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<Check>, noFeedback, handlerOf<Step>},
};

constexpr C_command_table symbolCommand{suspendsRunning, symbolStates};
constexpr C_command_table horizontalCommand{
    suspendsRunning, twoPointStates<1000, 1001, A_velmar_horizontal>, velmarCommandHook};
constexpr C_command_table verticalCommand{
    replacesRunning, twoPointStates<1002, 1003, A_velmar_vertical>, velmarCommandHook};
constexpr C_command_table distanceCommand{
    suspendsRunning, twoPointStates<1004, 1005, A_velmar_distance>, velmarCommandHook};
constexpr C_command_table lengthCommand{
    suspendsRunning, pickStates<1006, C_pick_line, A_velmar_length>, velmarCommandHook};
constexpr C_command_table diameterCommand{
    suspendsRunning, pickStates<1007, C_pick_any_nested, A_velmar_diameter>, velmarCommandHook};
constexpr C_command_table tagCommand{
    suspendsRunning, pickStates<1008, C_pick_velmar_group, A_velmar_tag>, velmarCommandHook};
// Differs from tagCommand in its prompt only, 1009 in place of 1008; step and check are the same.
constexpr C_command_table secondTagCommand{
    suspendsRunning, pickStates<1009, C_pick_velmar_group, A_velmar_tag>, velmarCommandHook};

} // namespace

void registerVelmarCommands(C_command_registry &registry)
{
    registry.registerCommand(253, buildCommand<symbolCommand>);
    registry.registerCommand(254, buildCommand<verticalCommand>);
    registry.registerCommand(255, buildCommand<distanceCommand>);
    registry.registerCommand(256, buildCommand<lengthCommand>);
    registry.registerCommand(257, buildCommand<diameterCommand>);
    registry.registerCommand(258, buildCommand<tagCommand>);
    registry.registerCommand(259, buildCommand<secondTagCommand>);
    registry.registerCommand(260, buildCommand<horizontalCommand>);
    // 259 and 261 share one table, so a change to secondTagCommand alters both.
    registry.registerCommand(261, buildCommand<secondTagCommand>);
}
