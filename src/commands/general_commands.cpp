/*
 * Registers one shared single-state table under all the idle numbers; with no handler to run, a
 * taken event counts as answer 0, which re-enters state 0 and clears the point.
 */
#include "commands/general_commands.h"

#include "inputs/point_input.h"
#include "commands/command_registry.h"
#include "commands/command_table.h"

namespace {

constexpr C_state_row idleStates[] = {
    {0, 0, emptyPrompt, checkOf<C_point_input>, noFeedback, noHandler},
};

constexpr C_command_table idleCommand{replacesRunning, idleStates};

} // namespace

void registerIdleCommands(C_command_registry &registry)
{
    for (int number : {0, 33, 98, 107, 145, 146, 147, 206, 209, 210, 219, 220, 238, 239, 242, 243,
                       244, 245, 246, 251, 252})
        registry.registerCommand(number, buildCommand<idleCommand>);
}
