/*
 * Registers two query commands that run the same handler and differ in prompt and pick check: one
 * for elements, one for hatches.
 */
#include "commands/info_commands.h"

#include "actions/element_info.h"
#include "inputs/pick_checks.h"
#include "commands/command_registry.h"
#include "commands/command_table.h"

namespace {

constexpr C_state_row elementInfoStates[] = {
    {0, 0, catalogueMessage<291>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_element_info>},
};

constexpr C_state_row hatchInfoStates[] = {
    {0, 0, catalogueMessage<460>, checkOf<C_pick_hatch>, noFeedback, handlerOf<A_element_info>},
};

// Suspending instead of replacing lets the user query an element in the middle of another command
// without discarding it.
constexpr C_command_table elementInfoCommand{suspendsRunning, elementInfoStates};
constexpr C_command_table hatchInfoCommand{suspendsRunning, hatchInfoStates};

} // namespace

void registerInfoCommands(C_command_registry &registry)
{
    registry.registerCommand(71, buildCommand<elementInfoCommand>);
    registry.registerCommand(93, buildCommand<hatchInfoCommand>);
}
