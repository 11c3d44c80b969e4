/*
 * Describes the commands that delete, cut or change picked elements as tables of states and
 * registers them by number. A row holds the row to go to after answer 0, the one after answer 1,
 * the prompt, the input check, the preview and the step to run. Input passes the check and reaches
 * the step, whose answer picks the next row. The last rows do not end a command: they lead back to
 * a row that waits for the next pick.
 */
#include "drafting/selection_delete/delete_commands.h"

#include "drafting/selection_delete/delete_steps.h"
#include "inputs/element_deletion.h"
#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/hatch_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/special_inputs.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"

namespace {

// The step takes two elements from the collected input, one from each row. If one is missing or
// both are the same, it changes nothing and the command starts over.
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

// The place of the pick matters as well as the element: the step removes the piece nearest the
// cursor. A line from 0 to 30 crossed at 10 and 20 and picked near 15 keeps 0 to 10 and 20 to 30.
constexpr C_state_row deleteSegmentStates[] = {
    {0, 0, catalogueMessage<147>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_delete_segment>},
};

constexpr C_state_row cutAtWindowStates[] = {
    {1, 1, catalogueMessage<342>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<343>, checkOf<C_point_only_input>, feedbackOf<C_rubber_rect_feedback>,
     handlerOf<A_cut_at_outline>},
};

// The step is shared with the window command and tells the two apart only by the number of points:
// exactly two span a rectangle, here too, and more are the corners of a polygon.
constexpr C_state_row cutAtPolygonStates[] = {
    {1, 1, catalogueMessage<344>, checkOf<C_point_only_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<345>, checkOf<C_point_collect>, feedbackOf<C_point_marker_feedback>,
     handlerOf<A_cut_at_outline>},
};

// The second row repeats while the step answers 0, so one reference serves many picks; a locked
// layer or a picked spline changes nothing and keeps it. Answer 1, given when the reference is a
// spline or has left the drawing, leads back to picking a new one.
constexpr C_state_row interruptStates[] = {
    {1, 1, catalogueMessage<425>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_flash_elements>},
    {1, 0, catalogueMessage<426>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_interrupt_at_crossing>},
};

// An element that cannot be divided brings a message, and a cancelled part count changes nothing;
// both answer 0 and wait for another pick.
constexpr C_state_row divideElementStates[] = {
    {0, 0, catalogueMessage<20>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_divide_element>},
};

constexpr C_state_row deleteTextStates[] = {
    {0, 0, catalogueMessage<665>, checkOf<C_pick_text>, noFeedback,
     handlerOf<A_delete_editable>},
};

// One step serves both directions, as it looks at the type of the picked element and makes the
// other kind, so a second pick switches back.
constexpr C_state_row toggleCircleAxesStates[] = {
    {0, 0, catalogueMessage<836>, checkOf<C_pick_arc>, noFeedback,
     handlerOf<A_toggle_circle_axes>},
};

constexpr C_state_row toggleEllipseAxesStates[] = {
    {0, 0, catalogueMessage<1656>, checkOf<C_pick_ellipse>, noFeedback,
     handlerOf<A_toggle_ellipse_axes>},
};

constexpr C_state_row deleteHatchStates[] = {
    {0, 0, catalogueMessage<375>, checkOf<C_pick_hatch>, noFeedback, handlerOf<A_delete_hatch>},
};

constexpr C_state_row cycleHatchColourStates[] = {
    {0, 0, catalogueMessage<1223>, checkOf<C_pick_hatch>, noFeedback,
     handlerOf<A_cycle_hatch_colour>},
};

constexpr C_command_table splitMutualCommand{replacesRunning, splitMutualStates};
constexpr C_command_table deleteElementCommand{replacesRunning, deleteElementStates};
constexpr C_command_table deleteSegmentCommand{replacesRunning, deleteSegmentStates,
                                               emptySelection};
// emptySelection runs when the command starts. The step adds the pieces inside the outline to the
// selection, and elements selected earlier would otherwise be mixed with them.
constexpr C_command_table cutAtWindowCommand{replacesRunning, cutAtWindowStates, emptySelection};
constexpr C_command_table cutAtPolygonCommand{replacesRunning, cutAtPolygonStates,
                                              emptySelection};
constexpr C_command_table interruptCommand{replacesRunning, interruptStates};
constexpr C_command_table divideElementCommand{replacesRunning, divideElementStates};
constexpr C_command_table deleteTextCommand{replacesRunning, deleteTextStates};
constexpr C_command_table toggleCircleAxesCommand{replacesRunning, toggleCircleAxesStates};
constexpr C_command_table toggleEllipseAxesCommand{replacesRunning, toggleEllipseAxesStates};
constexpr C_command_table deleteHatchCommand{replacesRunning, deleteHatchStates};
constexpr C_command_table cycleHatchColourCommand{replacesRunning, cycleHatchColourStates};

} // namespace

// buildCommand takes its table as a template argument, so a table has to be a compile-time
// constant; a new command needs its rows, its table and a line here.
void registerDeleteCommands(C_command_registry &registry)
{
    registry.registerCommand(44, buildCommand<splitMutualCommand>);
    registry.registerCommand(45, buildCommand<deleteElementCommand>);
    registry.registerCommand(46, buildCommand<deleteSegmentCommand>);
    registry.registerCommand(81, buildCommand<cutAtWindowCommand>);
    registry.registerCommand(82, buildCommand<cutAtPolygonCommand>);
    // 83 takes a picked hatch out of the selection and deletes it.
    registry.registerCommand(83, buildCommand<deleteHatchCommand>);
    registry.registerCommand(92, buildCommand<interruptCommand>);
    registry.registerCommand(117, buildCommand<divideElementCommand>);
    registry.registerCommand(144, buildCommand<deleteTextCommand>);
    registry.registerCommand(202, buildCommand<toggleCircleAxesCommand>);
    registry.registerCommand(203, buildCommand<toggleEllipseAxesCommand>);
    registry.registerCommand(295, buildCommand<cycleHatchColourCommand>);
}
