#include "drafting/tangents/tangent_commands.h"

#include "drafting/tangents/tangent_previews.h"
#include "drafting/tangents/tangent_steps.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// 28: a circle or arc, then the line that is moved to touch it.
constexpr C_state_row makeTangentStates[] = {
    {1, 1, catalogueMessage<438>, checkOf<C_pick_arc>, noFeedback, handlerOf<A_flash_element>},
    {0, 0, catalogueMessage<439>, checkOf<C_pick_line>, noFeedback, handlerOf<A_make_tangent>},
};

// 30: a circle or arc, then the point the tangent is drawn from; the pick chooses the side.
constexpr C_state_row tangentPointStates[] = {
    {1, 1, catalogueMessage<436>, checkOf<C_pick_arc>, noFeedback, handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<437>, checkOf<C_point_track_input>, feedbackOf<C_tangent_feedback>,
     handlerOf<A_tangent_point>},
};

// 30 in the axonometric mode: an ellipse showing a circle of a plane, then the point the tangent
// is drawn from.
constexpr C_state_row planeTangentPointStates[] = {
    {1, 1, catalogueMessage<436>, checkOf<C_pick_ellipse>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<437>, checkOf<C_point_track_input>,
     feedbackOf<C_axo_tangent_feedback>, handlerOf<A_plane_tangent_point>},
};

// 31: two circles or arcs; the pick points choose the outer or the inner tangent.
constexpr C_state_row tangentTwoCirclesStates[] = {
    {1, 1, catalogueMessage<434>, checkOf<C_pick_arc>, noFeedback, handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<435>, checkOf<C_pick_arc>, feedbackOf<C_tangent_feedback>,
     handlerOf<A_tangent_2_circles>},
};

constexpr C_command_table makeTangentCommand{replacesRunning, makeTangentStates};
constexpr C_command_table tangentPointCommand{replacesRunning, tangentPointStates};
constexpr C_command_table planeTangentPointCommand{replacesRunning, planeTangentPointStates};
constexpr C_command_table tangentTwoCirclesCommand{replacesRunning, tangentTwoCirclesStates};

} // namespace

void registerTangentCommands(C_command_registry &registry)
{
    registry.registerCommand(28, buildCommand<makeTangentCommand>);
    registry.registerCommand(30,
                             buildByAxonometricMode<tangentPointCommand, planeTangentPointCommand>);
    registry.registerCommand(31, buildCommand<tangentTwoCirclesCommand>);
}
