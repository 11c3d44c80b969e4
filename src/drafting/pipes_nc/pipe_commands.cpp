#include "drafting/pipes_nc/pipe_commands.h"

#include "drafting/pipes_nc/pipe_previews.h"
#include "drafting/pipes_nc/pipe_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/construct_point_input.h"
#include "inputs/point_input.h"
#include "settings/messages.h"
#include "settings/settings.h"


namespace {

constexpr int messageAskNominalWidth = 629;
constexpr int messageInvalidValue = 211;

// 132: the start, then the end of the run.
constexpr C_state_row pipeRunStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_construct_point_input>, noFeedback,
     handlerOf<A_keep_pipe_start>},
    {0, 0, catalogueMessage<628>, checkOf<C_point_track_input>, feedbackOf<C_pipe_run_feedback>,
     handlerOf<A_pipe_segment>},
};

// 133: the start, on a line or an arc straight to the bend's end; else a second point gives the
// incoming direction first.
constexpr C_state_row pipeBendStates[] = {
    {2, 1, catalogueMessage<642>, checkOf<C_construct_point_input>, noFeedback,
     handlerOf<A_flash_line_or_arc>},
    {2, 0, catalogueMessage<644>, checkOf<C_point_track_input>,
     feedbackOf<C_pipe_cross_feedback>, noHandler},
    {0, 0, catalogueMessage<643>, checkOf<C_construct_point_input>,
     feedbackOf<C_pipe_arc_feedback>, handlerOf<A_pipe_bend>},
};

// 135 and 136: two points, then every further point adds a piece until one is given twice.
template <class Branch, class Preview> constexpr C_state_row pipeChainStates[] = {
    {1, 1, catalogueMessage<627>, checkOf<C_construct_point_input>, noFeedback,
     handlerOf<A_keep_pipe_start>},
    {2, 2, catalogueMessage<628>, checkOf<C_point_track_input>, feedbackOf<C_pipe_run_feedback>,
     noHandler},
    {2, 0, catalogueMessage<628>, checkOf<C_point_track_input>, feedbackOf<Preview>,
     handlerOf<Branch>},
};

// The stored width is offered every time; an answer not above 0, or one wider than the drawing's
// coordinates reach, keeps it, with message 211.
void askNominalWidth()
{
    C_defaults &s = settings();
    double width = s.getPipeNominalWidth();
    C_message(messageAskNominalWidth).askDouble(width);
    if (width > 0.0 && width <= largestCoordinate)
        s.setPipeNominalWidth(width);
    else
        C_message(messageInvalidValue).show();
}

constexpr C_command_table pipeRunCommand{replacesRunning, pipeRunStates, askNominalWidth};
constexpr C_command_table pipeBendCommand{replacesRunning, pipeBendStates, askNominalWidth};
constexpr C_command_table pipeChainBendCommand{
    replacesRunning, pipeChainStates<A_pipe_branch_left, C_pipe_element_feedback>,
    askNominalWidth};
constexpr C_command_table pipeChainMitreCommand{
    replacesRunning, pipeChainStates<A_pipe_branch_right, C_pipe_line_feedback>, askNominalWidth};

} // namespace

void registerPipeCommands(C_command_registry &registry)
{
    registry.registerCommand(132, buildCommand<pipeRunCommand>);
    registry.registerCommand(133, buildCommand<pipeBendCommand>);
    registry.registerCommand(135, buildCommand<pipeChainBendCommand>);
    registry.registerCommand(136, buildCommand<pipeChainMitreCommand>);
}
