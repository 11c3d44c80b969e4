/*
 * Ties five commands on strand lengths and element tags to the steps that do the work. The tag
 * display, the length sum and the length edit have one state each: it asks for a pick, checks it
 * and runs its step. The two stretch commands borrow the states of the general window and fence
 * stretch and only put a strand step into them. registerTagCommands enters each table under its
 * command number.
 */
#include "modules/strands/tag_commands.h"

#include "inputs/pick_checks.h"
#include "inputs/element_name_steps.h"
#include "modules/strands/strand_tag_steps.h"
#include "inputs/command_launcher.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "drafting/transforms/stretch_commands.h"

namespace {

// The tag name is the launch text of the command, kept by the step from the start on.
A_handler *showTagStep()
{
    return new A_show_tag(commandArgument());
}

constexpr C_state_row showTagStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_pick_any>, noFeedback, showTagStep},
};

constexpr C_state_row sumLengthsStates[] = {
    {0, 0, catalogueMessage<917>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_sum_strand_lengths>},
};

constexpr C_state_row editLengthStates[] = {
    {0, 0, catalogueMessage<489>, checkOf<C_pick_group_area>, noFeedback,
     handlerOf<A_edit_strand_length>},
};

constexpr C_command_table showTagCommand{replacesRunning, showTagStates};
constexpr C_command_table sumLengthsCommand{replacesRunning, sumLengthsStates};
// The strand step goes in as the template argument, so prompts and input checks stay those of the
// general stretch, and a change there reaches this command too.
constexpr C_command_table stretchStrandsCommand{replacesRunning,
                                                stretchWindowStates<A_stretch_strands>};
constexpr C_command_table moveStrandPointsCommand{replacesRunning,
                                                  stretchFenceStates<A_move_strand_points>};
constexpr C_command_table editLengthCommand{replacesRunning, editLengthStates};

} // namespace

void registerTagCommands(C_command_registry &registry)
{
    registry.registerCommand(173, buildCommand<showTagCommand>);
    registry.registerCommand(234, buildCommand<sumLengthsCommand>);
    registry.registerCommand(235, buildCommand<stretchStrandsCommand>);
    registry.registerCommand(236, buildCommand<moveStrandPointsCommand>);
    registry.registerCommand(237, buildCommand<editLengthCommand>);
}
