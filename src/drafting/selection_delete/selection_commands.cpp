/*
 * Builds thirteen commands that differ mostly in data: a row of states pairs a prompt and an input
 * check with a handler step, and a command table joins such rows to a start mode. The row
 * templates for picks, windows and polygons take the step as a parameter, so adding and taking out
 * run through the same input path and part only at the last handler. Registration then ties each
 * table to its command number. The nine selection commands replace the running command, while the
 * four group commands suspend it.
 */
#include "drafting/selection_delete/selection_commands.h"

#include "inputs/coord_entry.h"
#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/selection_checks.h"
#include "inputs/selection_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// One state: each picked element is taken by the step.
template <int prompt, class Step>
constexpr C_state_row pickStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<C_pick_any>, noFeedback, handlerOf<Step>},
};

// The first corner, then the second corner with the rubber rectangle; the window's elements are
// taken by the step.
template <int firstPrompt, int secondPrompt, class Step>
constexpr C_state_row windowStates[] = {
    {1, 1, catalogueMessage<firstPrompt>, checkOf<C_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<secondPrompt>, checkOf<C_window_select_editable>,
     feedbackOf<C_rubber_rect_feedback>, handlerOf<Step>},
};

// The first corner, then further corners with the left button; another button gives the last
// corner and the polygon's elements are taken by the step.
template <int firstPrompt, int nextPrompt, class Step>
constexpr C_state_row polygonStates[] = {
    {1, 1, catalogueMessage<firstPrompt>, checkOf<C_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<nextPrompt>, checkOf<C_fence_select_editable>,
     feedbackOf<C_point_marker_feedback>, handlerOf<Step>},
};

// 297: a typed point on an element of the target group.
constexpr C_state_row selectionToGroupAtStates[] = {
    {0, 0, catalogueMessage<1273>, checkOf<C_coord_input>, noFeedback,
     handlerOf<A_selection_to_group_at>},
};

// 299: the target group picked.
constexpr C_state_row selectionToGroupStates[] = {
    {0, 0, catalogueMessage<1276>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_selection_to_group>},
};

// 296: the element, then a typed point on an element of the target group.
constexpr C_state_row elementToGroupAtStates[] = {
    {1, 1, catalogueMessage<1274>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<1275>, checkOf<C_coord_input>, noFeedback,
     handlerOf<A_element_to_group_at>},
};

// 298: the element, then the target group.
constexpr C_state_row elementToGroupStates[] = {
    {1, 1, catalogueMessage<1277>, checkOf<C_pick_any>, noFeedback, handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<1278>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_element_to_group>},
};

// The single row leads back to itself, so after one element is taken the command waits for the
// next pick with prompt 35 again.
constexpr C_command_table addPickedCommand{replacesRunning,
                                           pickStates<35, A_add_to_selection>};
// Shares its row with the adding command, prompt included; emptySelection is the only difference,
// and without it 101 would act just like 11.
constexpr C_command_table newPickedCommand{replacesRunning, pickStates<35, A_add_to_selection>,
                                           emptySelection};
constexpr C_command_table removePickedCommand{replacesRunning,
                                              pickStates<36, A_remove_from_selection>};
// Two points make one pass: the first corner leads from row 0 to row 1, the second runs the step
// and leads back to row 0 for another window.
constexpr C_command_table addWindowCommand{replacesRunning,
                                           windowStates<140, 141, A_add_to_selection>};
constexpr C_command_table newWindowCommand{
    replacesRunning, windowStates<140, 141, A_add_to_selection>, emptySelection};
// Uses the same window check as adding, so a window gathers elements by the same rule in both
// directions; only the prompts and the step change.
constexpr C_command_table removeWindowCommand{replacesRunning,
                                              windowStates<31, 32, A_remove_from_selection>};
// A triangle takes three inputs: the first corner in row 0, the second with the left button, the
// third with another button, which lets the step run.
constexpr C_command_table addPolygonCommand{replacesRunning,
                                            polygonStates<24, 25, A_add_to_selection>};
constexpr C_command_table newPolygonCommand{
    replacesRunning, polygonStates<24, 25, A_add_to_selection>, emptySelection};
constexpr C_command_table removePolygonCommand{
    replacesRunning, polygonStates<812, 813, A_remove_from_selection>};
// The last row leads to 0 here as well, so running just once comes from suspendsRunning and not
// from the rows.
constexpr C_command_table selectionToGroupAtCommand{suspendsRunning, selectionToGroupAtStates};
constexpr C_command_table selectionToGroupCommand{suspendsRunning, selectionToGroupStates};
// The element is picked and flashed in row 0 before the target is asked for in row 1, whose step
// needs both inputs.
constexpr C_command_table elementToGroupAtCommand{suspendsRunning, elementToGroupAtStates};
constexpr C_command_table elementToGroupCommand{suspendsRunning, elementToGroupStates};

} // namespace

void registerSelectionCommands(C_command_registry &registry)
{
    // These lines share one form, so two swapped numbers would still compile and merely start the
    // wrong command.
    registry.registerCommand(11, buildCommand<addPickedCommand>);
    registry.registerCommand(101, buildCommand<newPickedCommand>);
    registry.registerCommand(19, buildCommand<removePickedCommand>);
    registry.registerCommand(17, buildCommand<addWindowCommand>);
    registry.registerCommand(102, buildCommand<newWindowCommand>);
    registry.registerCommand(18, buildCommand<removeWindowCommand>);
    registry.registerCommand(16, buildCommand<addPolygonCommand>);
    registry.registerCommand(103, buildCommand<newPolygonCommand>);
    registry.registerCommand(197, buildCommand<removePolygonCommand>);
    // In this block odd numbers move the selection and even ones a picked element; 296 and 297
    // take a typed point, 298 and 299 a picked group.
    registry.registerCommand(297, buildCommand<selectionToGroupAtCommand>);
    registry.registerCommand(299, buildCommand<selectionToGroupCommand>);
    registry.registerCommand(296, buildCommand<elementToGroupAtCommand>);
    registry.registerCommand(298, buildCommand<elementToGroupCommand>);
}
