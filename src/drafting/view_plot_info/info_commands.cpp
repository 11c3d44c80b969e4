/*
 * Describes four one-pick commands as constant tables and registers a builder for each under its
 * number. A table joins a start mode to a single state row, and the row ties the prompt and the
 * pick check to the handler that works on what was picked.
 */
#include "drafting/view_plot_info/info_commands.h"

#include "inputs/element_info.h"
#include "inputs/element_name_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

constexpr C_state_row elementInfoStates[] = {
    {0, 0, catalogueMessage<291>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_element_info>},
};

// Shares A_element_info with the table above and differs only in prompt and pick check, so a
// change to that step reaches commands 71 and 93 alike.
constexpr C_state_row hatchInfoStates[] = {
    {0, 0, catalogueMessage<460>, checkOf<C_pick_hatch>, noFeedback, handlerOf<A_element_info>},
};

constexpr C_state_row renameGroupStates[] = {
    {0, 0, catalogueMessage<489>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_rename_group>},
};

// Same prompt and pick check as for renaming, so both commands accept the same picks; the handler
// alone tells them apart.
constexpr C_state_row strandTagStates[] = {
    {0, 0, catalogueMessage<489>, checkOf<C_pick_group_area>, noFeedback, handlerOf<A_set_st_tag>},
};

constexpr C_command_table elementInfoCommand{suspendsRunning, elementInfoStates};
constexpr C_command_table hatchInfoCommand{suspendsRunning, hatchInfoStates};
constexpr C_command_table renameGroupCommand{replacesRunning, renameGroupStates};
constexpr C_command_table strandTagCommand{replacesRunning, strandTagStates};

} // namespace

void registerInfoCommands(C_command_registry &registry)
{
    registry.registerCommand(71, buildCommand<elementInfoCommand>);
    registry.registerCommand(93, buildCommand<hatchInfoCommand>);
    registry.registerCommand(193, buildCommand<renameGroupCommand>);
    registry.registerCommand(194, buildCommand<strandTagCommand>);
}
