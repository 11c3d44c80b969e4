/*
 * Describes the delete, split, divide and axes commands as constant state tables and registers
 * each under its number. A row gives the next states for the handler's answers 0 and 1, the
 * prompt, the input check, the feedback and the handler step. The single-row tables lead back to
 * state 0, which discards the pick and waits for the next one.
 */
#include "commands/delete_commands.h"

#include "actions/delete_steps.h"
#include "actions/flash_steps.h"
#include "actions/pick_checks.h"
#include "commands/command_registry.h"
#include "commands/command_table.h"

namespace {

// State 0 leads to state 1 on both answers, and the first pick stays collected because only
// entering state 0 clears the data. State 1 then has both elements for the split and returns to 0.
constexpr C_state_row splitMutualStates[] = {
    {1, 1, catalogueMessage<956>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_flash_elements>},
    {0, 0, catalogueMessage<957>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_split_mutual>},
};

constexpr C_state_row deleteElementStates[] = {
    {0, 0, catalogueMessage<146>, checkOf<C_pick_drawable>, noFeedback,
     handlerOf<A_delete_element>},
};

constexpr C_state_row deleteSegmentStates[] = {
    {0, 0, catalogueMessage<147>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_delete_segment>},
};

constexpr C_state_row divideElementStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_divide_element>},
};

constexpr C_state_row deleteTextStates[] = {
    {0, 0, catalogueMessage<665>, checkOf<C_pick_text>, noFeedback,
     handlerOf<A_delete_editable>},
};

constexpr C_state_row toggleCircleAxesStates[] = {
    {0, 0, catalogueMessage<836>, checkOf<C_pick_arc>, noFeedback,
     handlerOf<A_toggle_circle_axes>},
};

// Shares prompt 836 with the circle table; the pick check and the handler differ.
constexpr C_state_row toggleEllipseAxesStates[] = {
    {0, 0, catalogueMessage<836>, checkOf<C_pick_ellipse>, noFeedback,
     handlerOf<A_toggle_ellipse_axes>},
};

constexpr C_command_table splitMutualCommand{replacesRunning, splitMutualStates};
constexpr C_command_table deleteElementCommand{replacesRunning, deleteElementStates};
constexpr C_command_table deleteSegmentCommand{replacesRunning, deleteSegmentStates,
                                               emptySelection};
constexpr C_command_table divideElementCommand{replacesRunning, divideElementStates};
constexpr C_command_table deleteTextCommand{replacesRunning, deleteTextStates};
constexpr C_command_table toggleCircleAxesCommand{replacesRunning, toggleCircleAxesStates};
constexpr C_command_table toggleEllipseAxesCommand{replacesRunning, toggleEllipseAxesStates};

} // namespace

// Each table is a template argument of buildCommand and so must be a compile-time constant.
void registerDeleteCommands(C_command_registry &registry)
{
    registry.registerCommand(44, buildCommand<splitMutualCommand>);
    registry.registerCommand(45, buildCommand<deleteElementCommand>);
    registry.registerCommand(46, buildCommand<deleteSegmentCommand>);
    registry.registerCommand(117, buildCommand<divideElementCommand>);
    registry.registerCommand(144, buildCommand<deleteTextCommand>);
    registry.registerCommand(202, buildCommand<toggleCircleAxesCommand>);
    registry.registerCommand(203, buildCommand<toggleEllipseAxesCommand>);
}
