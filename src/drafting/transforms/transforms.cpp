/*
 * Registers the transformation and stretch commands with the command registry, and the selection's
 * transformation with the system functions.
 */
#include "drafting/transforms/transforms.h"

#include "drafting/transforms/selection_transform_steps.h"
#include "drafting/transforms/stretch_commands.h"
#include "drafting/transforms/transform_commands.h"

void registerTransformFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerTransformCommands(commands);
    registerStretchCommands(commands);
    registerTransformSelection(functions);
}
