/*
 * Builds a command table at compile time for each hot-group command, pairing a point input with
 * the step that runs on that point, and registers a builder for it under its command number.
 */
#include "drafting/groups_clipboard/group_commands.h"

#include "drafting/groups_clipboard/group_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/coord_entry.h"
#include "inputs/point_input.h"

namespace {

constexpr C_command_table hotGroupAtPointCommand =
    suspending<377, C_coord_input, A_hot_group_at_point>;
constexpr C_command_table selectHotGroupCommand =
    suspending<86, C_point_input, A_select_hot_group>;
// Replacing, unlike the two above: this command takes the place of the running one instead of
// suspending it.
constexpr C_command_table deleteGroupCommand = replacing<88, C_point_input, A_delete_group>;

} // namespace

void registerGroupCommands(C_command_registry &registry)
{
    registry.registerCommand(84, buildCommand<hotGroupAtPointCommand>);
    registry.registerCommand(21, buildCommand<selectHotGroupCommand>);
    registry.registerCommand(29, buildCommand<deleteGroupCommand>);
}
