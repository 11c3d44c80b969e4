/*
 * Describes five point and text commands as state tables and registers them under their numbers.
 * In each row the first number is the state that follows answer 0 and the second the state that
 * follows answer 1; a row without a handler moves on by its first number. The steps named in the
 * rows do the work, so changing a step's answer also changes the path through its table.
 */
#include "drafting/texts/point_text_commands.h"

#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "drafting/texts/placement_steps.h"
#include "inputs/point_input.h"
#include "drafting/texts/text_previews.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

using C_track = C_point_track_input;

constexpr C_state_row pointMarkerStates[] = {
    {0, 0, catalogueMessage<18>, checkOf<C_track>, noFeedback, handlerOf<A_create_point_marker>},
};

// The only state leads back to itself, so every further point places another text, with the box
// preview shown before each.
constexpr C_state_row placeTextStates[] = {
    {0, 0, catalogueMessage<72>, checkOf<C_track>, feedbackOf<C_text_box_feedback>,
     handlerOf<A_create_text>},
};

constexpr C_state_row filePositionStates[] = {
    {0, 0, catalogueMessage<18>, checkOf<C_track>, noFeedback,
     handlerOf<A_create_text_point_marker>},
};

// Runs through states 0, 1, 2 and back to 0: element, first point, second point. Both numbers
// agree in each row, so the answers cannot change this order.
constexpr C_state_row areaTwoPointsStates[] = {
    {1, 1, catalogueMessage<489>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_flash_elements>},
    {2, 2, catalogueMessage<475>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<476>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_answer_zero>},
};

// The second point answers 1 and leads back to the first state; the last two states are never
// entered.
constexpr C_state_row fourPointsStates[] = {
    {1, 0, catalogueMessage<1086>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<1087>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_answer_one>},
    {3, 0, catalogueMessage<1088>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {2, 0, catalogueMessage<1089>, checkOf<C_point_only_input>, noFeedback,
     handlerOf<A_answer_one_again>},
};

constexpr C_command_table pointMarkerCommand{replacesRunning, pointMarkerStates};
constexpr C_command_table placeTextCommand{replacesRunning, placeTextStates};
// Built like the marker command, but suspendsRunning lets the interrupted command resume after one
// point.
constexpr C_command_table filePositionCommand{suspendsRunning, filePositionStates};
constexpr C_command_table areaTwoPointsCommand{replacesRunning, areaTwoPointsStates};
constexpr C_command_table fourPointsCommand{suspendsRunning, fourPointsStates};

} // namespace

void registerPointTextCommands(C_command_registry &registry)
{
    registry.registerCommand(10, buildCommand<pointMarkerCommand>);
    registry.registerCommand(23, buildCommand<placeTextCommand>);
    registry.registerCommand(294, buildCommand<filePositionCommand>);
    registry.registerCommand(270, buildCommand<areaTwoPointsCommand>);
    registry.registerCommand(271, buildCommand<fourPointsCommand>);
}
