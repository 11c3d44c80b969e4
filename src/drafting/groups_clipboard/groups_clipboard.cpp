/*
 * Gathers the family's registrations behind one call: placing, clipboard and group commands go to
 * the command registry, the group functions to the system function registry.
 */
#include "drafting/groups_clipboard/groups_clipboard.h"

#include "drafting/groups_clipboard/clipboard_commands.h"
#include "drafting/groups_clipboard/group_commands.h"
#include "drafting/groups_clipboard/group_functions.h"
#include "drafting/groups_clipboard/placing_commands.h"

void registerGroupClipboardFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerPlacingCommands(commands);
    registerClipboardCommands(commands);
    registerGroupCommands(commands);
    registerGroupFunctions(functions);
}
