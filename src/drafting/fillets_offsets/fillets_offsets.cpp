/*
 * Enters the fillet, corner and offset commands by handing the command registry to two registrars.
 */
#include "drafting/fillets_offsets/fillets_offsets.h"

#include "drafting/fillets_offsets/fillet_commands.h"
#include "drafting/fillets_offsets/offset_commands.h"

void registerFilletOffsetFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerFilletCommands(commands);
    registerOffsetCommands(commands);
}
