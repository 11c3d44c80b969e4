/*
 * Binds two commands of one pick each to their numbers. Both suspend the running command, so that
 * it can go on afterwards; they differ in prompt, pick check and step.
 */
#include "drafting/contours_hatches/hatch_pattern_commands.h"

#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/flash_steps.h"
#include "inputs/pick_checks.h"

namespace {

constexpr C_state_row takePatternStates[] = {
    {0, 0, catalogueMessage<705>, checkOf<C_pick_any>, noFeedback, handlerOf<A_take_pattern>},
};

// The check admits the hatch and the step asks before anything is deleted.
constexpr C_state_row dissolveHatchStates[] = {
    {0, 0, catalogueMessage<706>, checkOf<C_pick_hatch>, noFeedback, handlerOf<A_confirm_delete>},
};

constexpr C_command_table takePatternCommand{suspendsRunning, takePatternStates};
constexpr C_command_table dissolveHatchCommand{suspendsRunning, dissolveHatchStates};

} // namespace

void registerHatchPatternCommands(C_command_registry &registry)
{
    registry.registerCommand(150, buildCommand<takePatternCommand>);
    registry.registerCommand(158, buildCommand<dissolveHatchCommand>);
}
