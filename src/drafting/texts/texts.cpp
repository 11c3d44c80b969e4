/*
 * Enters the whole family with one call: three functions fill the command registry, a fourth the
 * registry of system functions.
 */
#include "drafting/texts/texts.h"

#include "drafting/texts/point_text_commands.h"
#include "drafting/texts/text_commands.h"
#include "drafting/texts/var_text_commands.h"
#include "drafting/texts/var_text_steps.h"

void registerTextFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerPointTextCommands(commands);
    registerTextCommands(commands);
    registerVarTextCommands(commands);
    registerVarTextFunctions(functions);
}
