/*
 * Sets up three commands for an NC path: starting it at a point, appending a picked element and
 * going on to a point. Each has a single input state made from one shared template. Only the start
 * has a builder of its own, which prepares the path and can refuse the command.
 */
#include "drafting/pipes_nc/nc_top_commands.h"

#include "drafting/pipes_nc/nc_top_steps.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/nc_top_functions.h"

namespace {

constexpr int messageNoNcFolder = 595;

template <int prompt, class Check, class Step>
constexpr C_state_row pathStates[] = {
    {0, 0, catalogueMessage<prompt>, checkOf<Check>, noFeedback, handlerOf<Step>},
};

constexpr C_command_table startPathCommand{
    suspendsRunning, pathStates<571, C_point_only_input, A_nc_start_point>};
constexpr C_command_table appendElementCommand{
    replacesRunning, pathStates<573, C_pick_path_element, A_nc_add_element>};
constexpr C_command_table endPathCommand{
    replacesRunning, pathStates<572, C_point_only_input, A_nc_line_to_point>};

// The path is prepared first; without an NC folder no command starts.
c_asm *buildStartPath()
{
    D_nc_top preparation;
    // Any result other than 0 counts as failure; the user then gets the message and the null
    // return means that no command was built.
    if (preparation.execute(0, nullptr) != 0) {
        C_message(messageNoNcFolder).show();
        return nullptr;
    }
    return buildCommand<startPathCommand>();
}

} // namespace

void registerNcTopCommands(C_command_registry &registry)
{
    registry.registerCommand(127, buildCommand<appendElementCommand>);
    // The other two commands are built directly, without running this preparation.
    registry.registerCommand(128, buildStartPath);
    registry.registerCommand(129, buildCommand<endPathCommand>);
}
