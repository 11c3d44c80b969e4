/*
 * Defines eight commands for two kinds of drawing reference, so that either kind can be placed,
 * renamed, deleted or opened. Each command is a constant table of input states, and registration
 * binds its number to a builder made from that table. Placing takes an origin and then an axis
 * input, while the others act on a single pick.
 */
#include "drafting/dimensions/reference_commands.h"

#include "inputs/element_deletion.h"
#include "drafting/dimensions/reference_steps.h"
#include "inputs/transform_previews.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "elements/drawing_ref.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

// The table needs a function without arguments that makes the handler, so the type code the
// constructor takes is fixed here as a template argument.
template <int type> A_handler *placeReference()
{
    return new A_place_reference(type);
}

// The origin state has no handler, so nothing is placed until the axis input is answered too.
constexpr C_state_row placeFirstKindStates[] = {
    {1, 1, catalogueMessage<1120>, checkOf<C_point_origin_input>, feedbackOf<C_place_feedback>,
     noHandler},
    {0, 1, catalogueMessage<1121>, checkOf<C_point_axis_input>, feedbackOf<C_rotate_feedback>,
     placeReference<C_drawing_ref::typeCode>},
};

constexpr C_state_row placeSecondKindStates[] = {
    {1, 1, catalogueMessage<1135>, checkOf<C_point_origin_input>, feedbackOf<C_place_feedback>,
     noHandler},
    {0, 1, catalogueMessage<1136>, checkOf<C_point_axis_input>, feedbackOf<C_rotate_feedback>,
     placeReference<C_drawing_ref2::typeCode>},
};

// One pick of a reference of the kind, then the step; every answer starts over.
template <int prompt, class Pick, class Step>
constexpr C_state_row pickStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<Pick>, noFeedback, handlerOf<Step>},
};

constexpr C_command_table placeFirstKind{replacesRunning, placeFirstKindStates};
constexpr C_command_table placeSecondKind{replacesRunning, placeSecondKindStates};
constexpr C_command_table renameFirstKind{
    replacesRunning, pickStates<1122, C_pick_drawing_ref, A_rename_reference>};
constexpr C_command_table deleteFirstKind{
    replacesRunning, pickStates<1122, C_pick_drawing_ref, A_delete_element>};
constexpr C_command_table openFirstKind{
    replacesRunning, pickStates<1122, C_pick_drawing_ref, A_open_reference>};
// The steps are those of the first kind; only the prompt and the pick check keep the two kinds
// apart.
constexpr C_command_table renameSecondKind{
    replacesRunning, pickStates<1137, C_pick_drawing_ref_b, A_rename_reference>};
constexpr C_command_table deleteSecondKind{
    replacesRunning, pickStates<1137, C_pick_drawing_ref_b, A_delete_element>};
constexpr C_command_table openSecondKind{
    replacesRunning, pickStates<1137, C_pick_drawing_ref_b, A_open_reference>};

} // namespace

void registerReferenceCommands(C_command_registry &registry)
{
    // The numbers do not run parallel for the two kinds: 275 deletes and 276 opens the first, 282
    // opens and 285 deletes the second.
    registry.registerCommand(275, buildCommand<deleteFirstKind>);
    registry.registerCommand(276, buildCommand<openFirstKind>);
    registry.registerCommand(280, buildCommand<placeFirstKind>);
    registry.registerCommand(281, buildCommand<renameFirstKind>);
    registry.registerCommand(282, buildCommand<openSecondKind>);
    registry.registerCommand(283, buildCommand<placeSecondKind>);
    registry.registerCommand(284, buildCommand<renameSecondKind>);
    registry.registerCommand(285, buildCommand<deleteSecondKind>);
}
