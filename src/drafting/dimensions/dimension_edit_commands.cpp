/*
 * Describes the commands that change an existing dimension as state tables and registers them
 * under their numbers. In each row the first two numbers are the next states for the answers 0 and
 * 1, followed by the prompt, the input check, the preview and the handler. Tables with one row act
 * directly on the pick, while the two move commands wait for a point in a second row.
 */
#include "drafting/dimensions/dimension_edit_commands.h"

#include "drafting/dimensions/dimension_edit_previews.h"
#include "drafting/dimensions/dimension_edit_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

// Both answers lead back to state 0, so a declined question or a locked layer simply asks for the
// next dimension.
constexpr C_state_row deleteStates[] = {
    {0, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_delete_dimension>},
};

constexpr C_state_row takeScaleStates[] = {
    {0, 0, catalogueMessage<821>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_dimension_take_scale>},
};

// Differs from the table above only in its handler, which passes 2 instead of 1 to
// takeScaleSetting.
constexpr C_state_row takeSecondScaleStates[] = {
    {0, 0, catalogueMessage<821>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_dimension_take_second_scale>},
};

constexpr C_state_row clearTextsStates[] = {
    {0, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_clear_dimension_texts>},
};

// The handler carries a fit over the reset: its class is saved before the texts are cleared and
// applied again to the rebuilt text.
constexpr C_state_row resetStyleStates[] = {
    {0, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_reset_dimension_style>},
};

constexpr C_state_row takeArrowsStates[] = {
    {0, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_dimension_take_arrows>},
};

// The first row has no handler, so the picked dimension stays in the element list, where the
// preview reads it on each cursor move and the handler takes it once the point is given.
constexpr C_state_row moveLineStates[] = {
    {1, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback, noHandler},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>, feedbackOf<C_moved_line_feedback>,
     handlerOf<A_move_dimension_line>},
};

constexpr C_state_row moveTextStates[] = {
    {1, 0, catalogueMessage<89>, checkOf<C_pick_dimension>, noFeedback, noHandler},
    {0, 0, catalogueMessage<90>, checkOf<C_point_only_input>, feedbackOf<C_moved_text_feedback>,
     handlerOf<A_move_dimension_text>},
};

// The handler answers 1 when nothing was picked, and this too returns to the pick.
constexpr C_state_row dialogStates[] = {
    {0, 0, catalogueMessage<871>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_edit_dimension_dialog>},
};

constexpr C_command_table deleteCommand{replacesRunning, deleteStates};
constexpr C_command_table takeScaleCommand{replacesRunning, takeScaleStates};
constexpr C_command_table takeSecondScaleCommand{replacesRunning, takeSecondScaleStates};
constexpr C_command_table clearTextsCommand{replacesRunning, clearTextsStates};
constexpr C_command_table resetStyleCommand{replacesRunning, resetStyleStates};
constexpr C_command_table takeArrowsCommand{replacesRunning, takeArrowsStates};
constexpr C_command_table moveLineCommand{replacesRunning, moveLineStates};
constexpr C_command_table moveTextCommand{replacesRunning, moveTextStates};
constexpr C_command_table dialogCommand{suspendsRunning, dialogStates};

} // namespace

// A number must stay with its own table: 199 and 293 are the two scale commands, though they stand
// apart here.
void registerDimensionEditCommands(C_command_registry &registry)
{
    registry.registerCommand(59, buildCommand<deleteCommand>);
    registry.registerCommand(85, buildCommand<clearTextsCommand>);
    registry.registerCommand(86, buildCommand<resetStyleCommand>);
    registry.registerCommand(88, buildCommand<moveLineCommand>);
    registry.registerCommand(115, buildCommand<moveTextCommand>);
    registry.registerCommand(199, buildCommand<takeScaleCommand>);
    registry.registerCommand(216, buildCommand<dialogCommand>);
    registry.registerCommand(292, buildCommand<takeArrowsCommand>);
    registry.registerCommand(293, buildCommand<takeSecondScaleCommand>);
}
