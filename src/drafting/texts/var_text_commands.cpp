/*
 * Describes the labelled-symbol commands as rows of states, each with a prompt, an input check, a
 * cursor feedback and a handler, and registers a builder for each table. Points and picks gathered
 * by one row are read by the handlers of later rows, so the order of the rows must fit what those
 * handlers expect. Tables whose handlers change the current text style name restoreTextStyle as
 * their last entry.
 */
#include "drafting/texts/var_text_commands.h"

#include "inputs/element_deletion.h"
#include "drafting/texts/text_previews.h"
#include "inputs/transform_previews.h"
#include "drafting/texts/var_text_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

// The first row only collects the insertion point; the handler waits for the second row because it
// needs both points, the later one being point 0.
constexpr C_state_row placeSymbolsStates[] = {
    {1, 1, catalogueMessage<750>, checkOf<C_point_origin_input>, feedbackOf<C_place_feedback>,
     noHandler},
    {0, 1, catalogueMessage<751>, checkOf<C_point_axis_input>, feedbackOf<C_rotate_feedback>,
     handlerOf<A_place_var_text>},
};

// The label step always answers 0.
constexpr C_state_row placeSymbolWithLabelStates[] = {
    {1, 1, catalogueMessage<750>, checkOf<C_point_origin_input>, feedbackOf<C_place_feedback>,
     noHandler},
    {2, 0, catalogueMessage<751>, checkOf<C_point_axis_input>, feedbackOf<C_rotate_feedback>,
     handlerOf<A_place_var_text>},
    {0, 0, catalogueMessage<752>, checkOf<C_point_track_input>,
     feedbackOf<C_text_box_feedback>, handlerOf<A_move_var_text>},
};

// A_preview_var_text makes the label's style current before the second row starts, so the text box
// there has the label's size. The symbol picked in the first row is the one whose label
// A_move_var_text moves.
constexpr C_state_row moveLabelStates[] = {
    {1, 1, catalogueMessage<755>, checkOf<C_pick_var_text>, noFeedback,
     handlerOf<A_preview_var_text>},
    {0, 1, catalogueMessage<752>, checkOf<C_point_track_input>,
     feedbackOf<C_text_box_feedback>, handlerOf<A_move_var_text>},
};

constexpr C_state_row editLabelStates[] = {
    {0, 0, catalogueMessage<755>, checkOf<C_pick_var_text>, noFeedback,
     handlerOf<A_edit_var_text>},
};

constexpr C_state_row pickStates[] = {
    {0, 0, catalogueMessage<755>, checkOf<C_pick_var_text>, noFeedback,
     handlerOf<A_keep_var_text>},
};

constexpr C_state_row deleteStates[] = {
    {0, 0, catalogueMessage<755>, checkOf<C_pick_var_text>, noFeedback,
     handlerOf<A_delete_element>},
};

// A label typed or shown for its move has made its style the current one.
constexpr C_command_table placeSymbolsCommand{replacesRunning, placeSymbolsStates, nullptr,
                                              restoreTextStyle};
constexpr C_command_table placeSymbolWithLabelCommand{replacesRunning, placeSymbolWithLabelStates,
                                                      nullptr, restoreTextStyle};
constexpr C_command_table moveLabelCommand{replacesRunning, moveLabelStates, nullptr,
                                           restoreTextStyle};
// Editing leaves the current text style alone, so this table names no restoring function.
constexpr C_command_table editLabelCommand{replacesRunning, editLabelStates};
constexpr C_command_table pickCommand{replacesRunning, pickStates};
constexpr C_command_table deleteCommand{replacesRunning, deleteStates};

} // namespace

void registerVarTextCommands(C_command_registry &registry)
{
    registry.registerCommand(177, buildCommand<placeSymbolsCommand>);
    registry.registerCommand(178, buildCommand<placeSymbolWithLabelCommand>);
    registry.registerCommand(179, buildCommand<moveLabelCommand>);
    registry.registerCommand(180, buildCommand<editLabelCommand>);
    registry.registerCommand(181, buildCommand<pickCommand>);
    registry.registerCommand(186, buildCommand<deleteCommand>);
}
