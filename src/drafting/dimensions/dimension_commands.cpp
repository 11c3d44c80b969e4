#include "drafting/dimensions/dimension_commands.h"

#include "drafting/dimensions/dimension_checks.h"
#include "drafting/dimensions/dimension_edit_steps.h"
#include "drafting/dimensions/dimension_previews.h"
#include "drafting/dimensions/linear_dimension_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

using C_snap = C_snap_point_input;
using C_position = C_point_only_input;

// The message naming the direction the dimension style gives new linear dimensions; 0 for the
// arc length, which names none.
int directionMessage()
{
    switch (settings().getDimStyle()->hv & 0x33) {
    case 0:
        return 1672;
    case 1:
        return 1670;
    case 2:
        return 1671;
    case 0x20:
        return 1673;
    default:
        return 0;
    }
}

// A first prompt that says in which direction the command will measure: "... [Richtung
// horizontal]".
template <int number> C_message *directedPrompt()
{
    const int direction = directionMessage();
    if (direction == 0)
        return new C_message(number);
    return new C_message(1, number, 2, "  [", 1, direction, 2, "]", 0);
}

// 41: two snapped points, then the position of the line and text.
constexpr C_state_row linearStates[] = {
    {1, 1, directedPrompt<96>, checkOf<C_snap>, noFeedback, handlerOf<A_flash_or_warn>},
    {2, 0, catalogueMessage<97>, checkOf<C_snap>, feedbackOf<C_dim_preview_feedback>,
     handlerOf<A_check_linear_dimension_start>},
    {0, 0, catalogueMessage<90>, checkOf<C_position>, feedbackOf<C_linear_dim_text_feedback>,
     handlerOf<A_create_element_linear_dimension>},
};

// 56: two snapped points measured and shown; nothing is made.
constexpr C_state_row measureStates[] = {
    {1, 1, catalogueMessage<96>, checkOf<C_snap>, noFeedback, noHandler},
    {0, 0, catalogueMessage<97>, checkOf<C_snap>, feedbackOf<C_dim_preview_feedback>,
     handlerOf<A_measure_distance>},
};

// 57: two points and the line give the first dimension; every further point adds the next one.
// A text too wide for its dimension asks for its position (states 3 and 5).
constexpr C_state_row chainStates[] = {
    {1, 1, directedPrompt<96>, checkOf<C_snap>, noFeedback, noHandler},
    {2, 0, catalogueMessage<97>, checkOf<C_snap>, feedbackOf<C_dim_preview_feedback>,
     handlerOf<A_check_reference_scales>},
    {4, 3, catalogueMessage<90>, checkOf<C_position>, feedbackOf<C_dim_two_point_feedback>,
     handlerOf<A_create_chain_dimension>},
    {4, 4, catalogueMessage<90>, checkOf<C_position>, feedbackOf<C_dim_chain_feedback>,
     handlerOf<A_place_first_chain_dimension>},
    {4, 5, catalogueMessage<97>, checkOf<C_snap>, noFeedback,
     handlerOf<A_append_chain_dimension>},
    {4, 4, catalogueMessage<90>, checkOf<C_position>, feedbackOf<C_dim_chain_feedback>,
     handlerOf<A_place_chain_dimension>},
};

// 58: the reference point, a first measured point and the line; every further point adds a
// dimension from the reference point.
constexpr C_state_row baselineStates[] = {
    {1, 1, directedPrompt<264>, checkOf<C_snap>, noFeedback, noHandler},
    {2, 0, catalogueMessage<268>, checkOf<C_snap>, feedbackOf<C_dim_preview_feedback>,
     handlerOf<A_check_reference_scales>},
    {3, 0, catalogueMessage<265>, checkOf<C_position>, feedbackOf<C_dim_two_point_feedback>,
     handlerOf<A_create_baseline_dimension>},
    {3, 3, catalogueMessage<266>, checkOf<C_snap>, noFeedback,
     handlerOf<A_append_baseline_dimension>},
};

// 204: a dimension of a baseline group at the drawing scale, then a dimension for every point.
constexpr C_state_row baselineContinuationStates[] = {
    {1, 0, catalogueMessage<844>, checkOf<C_pick_baseline_dimension>, noFeedback,
     handlerOf<A_check_element_scale>},
    {1, 1, catalogueMessage<266>, checkOf<C_snap>, noFeedback,
     handlerOf<A_append_baseline_dimension>},
};

// A dimensioning command warns about its own points without elements, never about those of an
// earlier run: the chain's last free point would otherwise warn at the next chain's first link.
void forgetSnappedPoint()
{
    snappedPointFlag = 0;
}

constexpr C_command_table linearCommand{replacesRunning, linearStates, forgetSnappedPoint};
constexpr C_command_table measureCommand{replacesRunning, measureStates};
constexpr C_command_table chainCommand{replacesRunning, chainStates, forgetSnappedPoint};
constexpr C_command_table baselineCommand{replacesRunning, baselineStates, forgetSnappedPoint};
constexpr C_command_table baselineContinuationCommand{replacesRunning,
                                                      baselineContinuationStates};

// The chain command marks the chain's last dimension when it ends.
class C_chain_dimension_asm : public C_table_asm
{
public:
    C_chain_dimension_asm() : C_table_asm(chainCommand) {}
    ~C_chain_dimension_asm() override { A_end_dimension_chain().DoIt(getData(), C_point(), 0); }
};

c_asm *buildChainCommand()
{
    return new C_chain_dimension_asm;
}

} // namespace

void registerLinearDimensionCommands(C_command_registry &registry)
{
    registry.registerCommand(41, buildCommand<linearCommand>);
    registry.registerCommand(56, buildCommand<measureCommand>);
    registry.registerCommand(57, buildChainCommand);
    registry.registerCommand(58, buildCommand<baselineCommand>);
    registry.registerCommand(204, buildCommand<baselineContinuationCommand>);
}
