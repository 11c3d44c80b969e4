#include "drafting/transforms/stretch_commands.h"

#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "drafting/transforms/stretch_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// 110: the dimension and the value it shall read, then the two window corners of what moves.
constexpr C_state_row dimValueWindowStates[] = {
    {1, 0, catalogueMessage<523>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_ask_dim_value>},
    {2, 2, catalogueMessage<521>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 2, catalogueMessage<522>, checkOf<C_window_select>, feedbackOf<C_rubber_rect_feedback>,
     handlerOf<A_dim_value_window>},
};

// 108: the dimension and its value, then the fence of what moves: further corners with the left
// button, any other button closes it.
constexpr C_state_row dimValueFenceStates[] = {
    {1, 0, catalogueMessage<523>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_ask_dim_value>},
    {2, 2, catalogueMessage<518>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 2, catalogueMessage<519>, checkOf<C_fence_select>, feedbackOf<C_point_marker_feedback>,
     handlerOf<A_dim_value_polygon>},
};

constexpr C_command_table stretchWindowCommand{replacesRunning,
                                               stretchWindowStates<A_stretch_window>};
constexpr C_command_table stretchFenceCommand{replacesRunning,
                                              stretchFenceStates<A_stretch_polygon>};
constexpr C_command_table dimValueWindowCommand{replacesRunning, dimValueWindowStates};
constexpr C_command_table dimValueFenceCommand{replacesRunning, dimValueFenceStates};

} // namespace

void registerStretchCommands(C_command_registry &registry)
{
    registry.registerCommand(34, buildCommand<stretchWindowCommand>);
    registry.registerCommand(35, buildCommand<stretchFenceCommand>);
    registry.registerCommand(108, buildCommand<dimValueFenceCommand>);
    registry.registerCommand(110, buildCommand<dimValueWindowCommand>);
}
