/*
 * Passes the function registry on; this family registers no commands.
 */
#include "drafting/title_block/title_block.h"

#include "drafting/title_block/title_block_fields.h"

void registerTitleBlockFamily(C_system_function_registry &functions, C_command_registry &)
{
    registerTitleBlockFunctions(functions);
}
