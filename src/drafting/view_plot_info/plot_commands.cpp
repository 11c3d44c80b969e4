/*
 * Builds six window commands from one pair of states. The first row only collects a corner; the
 * second draws the rubber rectangle and runs the step. Templates vary the prompts and the step.
 */
#include "drafting/view_plot_info/plot_commands.h"

#include "drafting/view_plot_info/plot_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/feedbacks.h"
#include "inputs/point_input.h"

namespace {

// The order of the rows matters: the first corner ends up as point 1 and the second as point 0,
// the pair the steps read as their window.
template <int firstPrompt, int secondPrompt, class Step>
constexpr C_state_row windowStates[] = {
    {1, 1, catalogueMessage<firstPrompt>, checkOf<C_point_input>, noFeedback, noHandler},
    {0, 0, catalogueMessage<secondPrompt>, checkOf<C_point_input>,
     feedbackOf<C_rubber_rect_feedback>, handlerOf<Step>},
};

template <class Step>
constexpr C_command_table plotWindowCommand{suspendsRunning, windowStates<144, 145, Step>};
template <class Step>
constexpr C_command_table exportWindowCommand{suspendsRunning, windowStates<1282, 1283, Step>};

} // namespace

void registerPlotCommands(C_command_registry &registry)
{
    registry.registerCommand(24, buildCommand<plotWindowCommand<A_plot_window>>);
    registry.registerCommand(165, buildCommand<plotWindowCommand<A_large_plot_window>>);
    registry.registerCommand(300, buildCommand<exportWindowCommand<A_export_window<1>>>);
    registry.registerCommand(301, buildCommand<exportWindowCommand<A_export_window<2>>>);
    registry.registerCommand(302, buildCommand<exportWindowCommand<A_export_window<3>>>);
    // Area kind 4 looks up its file kind at index 4 - 1 = 3, which gives 14. Only kinds 1 to 4
    // have an entry there and an instantiation, so a further kind needs both.
    registry.registerCommand(307, buildCommand<exportWindowCommand<A_export_window<4>>>);
}
