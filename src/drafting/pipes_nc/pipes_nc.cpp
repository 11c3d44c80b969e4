/*
 * Passes the command registry on to the pipe commands, then the NC path commands.
 */
#include "drafting/pipes_nc/pipes_nc.h"

#include "drafting/pipes_nc/nc_top_commands.h"
#include "drafting/pipes_nc/pipe_commands.h"

void registerPipeNcFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerPipeCommands(commands);
    registerNcTopCommands(commands);
}
