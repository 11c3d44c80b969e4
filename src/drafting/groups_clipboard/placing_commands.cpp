#include "drafting/groups_clipboard/placing_commands.h"

#include "inputs/group_placing_steps.h"
#include "inputs/point_input.h"
#include "inputs/transform_previews.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/label_groups.h"

namespace {

// The insertion point with the step that prepares the group, then the direction point with the
// step that places. The group follows the cursor, then turns about the insertion point towards
// it. A step that finds no group leads back to the insertion point.
template <class Prepare, class Place, int insertionPrompt = 759, int directionPrompt = 760>
constexpr C_state_row placingStates[] = {
    {1, 1, catalogueMessage<insertionPrompt>, checkOf<C_point_origin_input>,
     feedbackOf<C_place_feedback>, handlerOf<Prepare>},
    {0, 0, catalogueMessage<directionPrompt>, checkOf<C_point_axis_input>,
     feedbackOf<C_rotate_feedback>, handlerOf<Place>},
};

constexpr C_command_table placeOnWriteLayerCommand{
    replacesRunning, placingStates<A_group_to_write_layer, A_place_group>};
constexpr C_command_table placeEditableCommand{
    replacesRunning, placingStates<A_filter_pending_group, A_place_group>};
// The second form places at the point before the latest, however many points are stacked.
constexpr C_command_table placeAtOnWriteLayerCommand{
    replacesRunning, placingStates<A_group_to_write_layer, A_place_group_at>};
constexpr C_command_table placeEditableAtCommand{
    replacesRunning, placingStates<A_filter_pending_group, A_place_group_at>};
constexpr C_command_table placeMembersOnWriteLayerCommand{
    replacesRunning, placingStates<A_group_to_write_layer, A_place_group_members>};
constexpr C_command_table placeEditableMembersCommand{
    replacesRunning, placingStates<A_filter_pending_group, A_place_group_members>};
// Each insertion point places an unturned copy: the point is its own direction point.
constexpr C_state_row unturnedPlacingStates[] = {
    {0, 0, catalogueMessage<759>, checkOf<C_point_origin_input>, feedbackOf<C_place_feedback>,
     handlerOf<A_place_group>},
};
constexpr C_command_table placeUnturnedCommand{replacesRunning, unturnedPlacingStates};
// The coordinate-table symbol is placed like a pasted drawing, with prompts of its own.
constexpr C_command_table placeTableSymbolCommand{
    replacesRunning, placingStates<A_group_to_write_layer, A_place_group, 878, 879>};

// A framed label is built as its command starts and then placed as a pasted drawing; a label
// that could not be built starts nothing.
template <int kind> c_asm *buildLabelCommand()
{
    buildLabel(kind);
    return pendingLabel() ? buildCommand<placeOnWriteLayerCommand>() : nullptr;
}

} // namespace

void registerPlacingCommands(C_command_registry &registry)
{
    registry.registerCommand(183, buildCommand<placeOnWriteLayerCommand>);
    registry.registerCommand(218, buildCommand<placeEditableCommand>);
    registry.registerCommand(303, buildCommand<placeMembersOnWriteLayerCommand>);
    registry.registerCommand(304, buildCommand<placeEditableMembersCommand>);
    registry.registerCommand(217, buildCommand<placeTableSymbolCommand>);
    // The group a file import made, placed as a pasted drawing.
    registry.registerCommand(61, buildCommand<placeOnWriteLayerCommand>);
    registry.registerCommand(106, buildCommand<placeEditableCommand>);
    registry.registerCommand(207, buildCommand<placeAtOnWriteLayerCommand>);
    registry.registerCommand(208, buildCommand<placeEditableAtCommand>);
    registry.registerCommand(265, buildCommand<placeUnturnedCommand>);
    registry.registerCommand(266, buildCommand<placeUnturnedCommand>);
    registry.registerCommand(111, buildLabelCommand<1>);
    registry.registerCommand(112, buildLabelCommand<2>);
    registry.registerCommand(113, buildLabelCommand<3>);
}
