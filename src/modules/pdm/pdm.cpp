/*
 * Gathers the PDM module's commands, link and information-file function behind one call, passing
 * each its registry.
 */
#include "modules/pdm/pdm.h"

#include "modules/pdm/pdm_commands.h"
#include "modules/pdm/pdm_info.h"
#include "modules/pdm/pdm_link.h"

void registerPdmModule(C_system_function_registry &functions, C_command_registry &commands)
{
    registerPdmCommands(commands);
    registerPdmLink(functions);
    registerPdmInfo(functions);
}
