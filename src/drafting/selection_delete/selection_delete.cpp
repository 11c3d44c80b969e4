/*
 * Gathers the family's registration behind one call: selection and delete commands go into the
 * command registry, the selection list functions into the other.
 */
#include "drafting/selection_delete/selection_delete.h"

#include "drafting/selection_delete/delete_commands.h"
#include "drafting/selection_delete/selection_commands.h"
#include "drafting/selection_delete/selection_list_functions.h"

void registerSelectionDeleteFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerSelectionCommands(commands);
    registerDeleteCommands(commands);
    registerSelectionListFunctions(functions);
}
