/*
 * Describes the commands for the numbered marks as state tables, whose rows join a prompt, an
 * input check, a preview and a step. The table point and the balloon share a template of two rows:
 * the step of the first row remembers the button, and the step of the second reads it again when
 * it makes the mark. The coordinate point and its deletion manage with one row each.
 */
#include "drafting/marks_points/mark_commands.h"

#include "drafting/marks_points/mark_previews.h"
#include "drafting/marks_points/mark_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

// The marked place with its button, then the label's place with the mark previewed; every mark
// starts the command over.
template <int placePrompt, int labelPrompt, class Preview, class Create>
constexpr C_state_row twoPointMarkStates[] = {
    {1, 0, catalogueMessage<placePrompt>, checkOf<C_point_origin_input>, noFeedback,
     handlerOf<A_remember_button>},
    {0, 0, catalogueMessage<labelPrompt>, checkOf<C_point_only_input>, feedbackOf<Preview>,
     handlerOf<Create>},
};

constexpr C_state_row coordPointStates[] = {
    {0, 0, catalogueMessage<1126>, checkOf<C_point_only_input>,
     feedbackOf<C_coord_point_feedback>, handlerOf<A_create_coord_point>},
};

// Needs no preview, because it picks an existing mark instead of placing a new one.
constexpr C_state_row deleteCoordPointStates[] = {
    {0, 0, catalogueMessage<1127>, checkOf<C_pick_coord_point>, noFeedback,
     handlerOf<A_delete_coord_point>},
};

// Preview and step must fit together: while the label is being placed the marked place is point 0,
// but once the label is collected it has become point 1 for the step.
constexpr C_command_table tablePointCommand{
    replacesRunning,
    twoPointMarkStates<535, 536, C_coord_table_point_feedback, A_create_coord_table_point>};
// The only one of these commands that suspends the running command; the others replace it.
constexpr C_command_table coordPointCommand{suspendsRunning, coordPointStates};
constexpr C_command_table deleteCoordPointCommand{replacesRunning, deleteCoordPointStates};
constexpr C_command_table posnumCommand{
    replacesRunning, twoPointMarkStates<1147, 1148, C_posnum_feedback, A_create_posnum>};

} // namespace

void registerMarkCommands(C_command_registry &registry)
{
    registry.registerCommand(114, buildCommand<tablePointCommand>);
    registry.registerCommand(277, buildCommand<coordPointCommand>);
    registry.registerCommand(279, buildCommand<deleteCoordPointCommand>);
    registry.registerCommand(289, buildCommand<posnumCommand>);
}
