#include "drafting/trims/trim_commands.h"

#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "drafting/trims/trim_previews.h"
#include "drafting/trims/trim_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// 37: the element near the end to change, then the target point or element.
constexpr C_state_row trimStates[] = {
    {1, 0, catalogueMessage<416>, checkOf<C_pick_scale_source>, noFeedback,
     handlerOf<A_flash_and_erase>},
    {0, 0, catalogueMessage<126>, checkOf<C_trim_target_input>, feedbackOf<C_trim_feedback>,
     handlerOf<A_trim_element>},
};

template <int prompt>
constexpr C_state_row lengthStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<C_pick_scale_source>, noFeedback,
     handlerOf<A_change_length>},
};

constexpr C_command_table trimCommand{replacesRunning, trimStates};
// 38 to the total at one end, 89 to the total at both, 90 by the value at one end, 91 by it at
// both.
constexpr C_command_table lengthToTotalCommand{replacesRunning, lengthStates<400>};
constexpr C_command_table lengthToTotalBothCommand{replacesRunning, lengthStates<413>};
constexpr C_command_table lengthByValueCommand{replacesRunning, lengthStates<414>};
constexpr C_command_table lengthByValueBothCommand{replacesRunning, lengthStates<415>};

} // namespace

void registerTrimCommands(C_command_registry &registry)
{
    registry.registerCommand(37, buildCommand<trimCommand>);
    registry.registerCommand(38, buildCommand<lengthToTotalCommand>);
    registry.registerCommand(89, buildCommand<lengthToTotalBothCommand>);
    registry.registerCommand(90, buildCommand<lengthByValueCommand>);
    registry.registerCommand(91, buildCommand<lengthByValueBothCommand>);
}
