/*
 * Defines small commands as constant tables and registers builders for them, with several numbers
 * sharing a table in places. A table says whether its command replaces the running one or suspends
 * it, and its rows give prompt, input check, feedback and handler. Helper templates make the
 * tables that need just a prompt, a check and a handler; the three-point input is written out
 * because it walks through three rows.
 */
#include "drafting/general/general_commands.h"

#include "inputs/element_info.h"
#include "inputs/selection_steps.h"
#include "inputs/coord_entry.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/defaults_functions.h"
#include "settings/settings.h"

namespace {

// Both next-row numbers are 0, so a point taken here leads back to the same prompt, and with
// noHandler no step works on it.
constexpr C_state_row idleStates[] = {
    {0, 0, emptyPrompt, checkOf<C_point_input>, noFeedback, noHandler},
};

constexpr C_command_table idleCommand{replacesRunning, idleStates};


// The prompts are consecutive catalogue numbers: first = 452 gives 452, 453 and 454. The two
// next-row numbers agree in each row, so the sequence does not depend on an answer.
template <int first>
constexpr C_state_row threePointStates[] = {
    {1, 1, catalogueMessage<first>, checkOf<C_coord_input>, noFeedback, noHandler},
    {2, 2, catalogueMessage<first + 1>, checkOf<C_coord_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<first + 2>, checkOf<C_coord_input>, noFeedback, noHandler},
};

constexpr C_command_table adoptScaleCommand =
    suspending<371, C_pick_adopt_scale, A_flash_element>;
constexpr C_command_table adoptLayerCommand =
    suspending<1158, C_pick_layer_source, A_flash_element>;
constexpr C_command_table selectLayerCommand =
    suspending<1288, C_pick_any, A_select_layer_elements>;
constexpr C_command_table printElementCommand = replacing<1, C_pick_any, A_print_element>;
// A_handler itself stands where a step would go: the group is picked, but no step of this command
// works on it.
constexpr C_command_table pickAreaCommand = suspending<489, C_pick_group_area, A_handler>;
constexpr C_command_table threePointsACommand{suspendsRunning, threePointStates<452>};
constexpr C_command_table threePointsBCommand{suspendsRunning, threePointStates<455>};
constexpr C_command_table onePointCommand = suspending<505, C_point_only_input, A_handler>;
constexpr C_command_table argumentPromptCommand{
    replacesRunning, repeatedStates<argumentPrompt, C_point_input, A_handler>};

} // namespace

void registerIdleCommands(C_command_registry &registry)
{
    // These numbers all build the same constant table, so a change to idleStates reaches every one
    // of them.
    for (int number : {0, 33, 98, 107, 145, 146, 147, 206, 209, 210, 219, 220, 238, 239, 242, 243,
                       244, 245, 246, 251, 252})
        registry.registerCommand(number, buildCommand<idleCommand>);
}

void registerGeneralCommands(C_command_registry &registry)
{
    registry.registerCommand(72, buildCommand<adoptScaleCommand>);
    registry.registerCommand(291, buildCommand<adoptLayerCommand>);
    registry.registerCommand(305, buildCommand<selectLayerCommand>);
    registry.registerCommand(36, buildCommand<printElementCommand>);
    registry.registerCommand(134, buildCommand<pickAreaCommand>);
    registry.registerCommand(171, buildCommand<pickAreaCommand>);
    registry.registerCommand(95, buildCommand<threePointsACommand>);
    registry.registerCommand(94, buildCommand<threePointsBCommand>);
    // 99 shares the prompts 452 to 454 with 95, while 94 has 455 to 457.
    registry.registerCommand(99, buildCommand<threePointsACommand>);
    registry.registerCommand(105, buildCommand<onePointCommand>);
    registry.registerCommand(159, buildCommand<argumentPromptCommand>);
}
