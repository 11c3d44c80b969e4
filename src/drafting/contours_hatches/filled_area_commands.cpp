/*
 * Describes eight commands as constant tables and enters them in the registry under their numbers.
 * Seven need a single pick and share one row template, filled in with their step, prompt and
 * check; the swap needs two picks and has its own rows. The work itself is done by the steps that
 * the rows name.
 */
#include "drafting/contours_hatches/filled_area_commands.h"

#include "inputs/element_info.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"
#include "drafting/contours_hatches/plane_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// Both next states are row 0 itself, so the command waits for another pick after its step.
// Commands that work on a filled area replace the default check by C_pick_plane.
template <class Step, int prompt, class Check = C_pick_group_area>
constexpr C_state_row oneStep[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<Check>, noFeedback, handlerOf<Step>},
};

// Row 0 flashes the first pick and leads to row 1, whose step takes both elements at once and
// leads back to row 0 for a new pair.
constexpr C_state_row swapStates[] = {
    {1, 1, catalogueMessage<715>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<715>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_plane_swap_order>},
};

// The one command here that suspends the running command instead of replacing it.
constexpr C_command_table fromSelectionCommand{suspendsRunning,
                                                oneStep<A_plane_from_selection, 714>};
constexpr C_command_table toFrontCommand{replacesRunning, oneStep<A_plane_to_front, 718>};
constexpr C_command_table swapCommand{replacesRunning, swapStates};
constexpr C_command_table colourCommand{replacesRunning,
                                        oneStep<A_plane_cycle_colour, 724, C_pick_plane>};
constexpr C_command_table toHotGroupCommand{replacesRunning,
                                            oneStep<A_plane_to_hot_group, 733>};
constexpr C_command_table deleteCommand{replacesRunning,
                                        oneStep<A_plane_delete, 732, C_pick_plane>};
constexpr C_command_table infoCommand{replacesRunning,
                                      oneStep<A_element_info, 732, C_pick_plane>};
constexpr C_command_table fromContourCommand{replacesRunning,
                                             oneStep<A_plane_from_point_contour, 714>};

} // namespace

void registerFilledAreaCommands(C_command_registry &registry)
{
    registry.registerCommand(160, buildCommand<fromSelectionCommand>);
    registry.registerCommand(161, buildCommand<toFrontCommand>);
    registry.registerCommand(162, buildCommand<swapCommand>);
    registry.registerCommand(163, buildCommand<colourCommand>);
    registry.registerCommand(164, buildCommand<toHotGroupCommand>);
    registry.registerCommand(166, buildCommand<deleteCommand>);
    registry.registerCommand(167, buildCommand<infoCommand>);
    registry.registerCommand(168, buildCommand<fromContourCommand>);
}
