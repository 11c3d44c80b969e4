/*
 * Enters the sheet-metal module in both registries: its commands first, then its system function
 * link.
 */
#include "modules/sheet_metal/sheet_metal.h"

#include "modules/sheet_metal/sheet_metal_commands.h"
#include "modules/sheet_metal/sheet_metal_steps.h"

void registerSheetMetalModule(C_system_function_registry &functions, C_command_registry &commands)
{
    registerSheetMetalCommands(commands);
    registerSheetMetalLink(functions);
}
