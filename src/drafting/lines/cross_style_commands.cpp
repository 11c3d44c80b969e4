/*
 * Registers two commands, each a table with a single row that leads back to itself, so the same
 * handler runs for one input after another. The cross mark command has a build function of its own
 * because its angle and spacing are asked before the first point.
 */
#include "drafting/lines/cross_style_commands.h"

#include "drafting/lines/cross_mark_steps.h"
#include "drafting/lines/line_style_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace {

constexpr int messageAskCrossAngle = 624;
constexpr int messageAskGridSpacing = 625;

constexpr C_state_row crossMarkStates[] = {
    {0, 0, catalogueMessage<623>, checkOf<C_point_track_input>, noFeedback,
     handlerOf<A_cross_mark>},
};

constexpr C_state_row lineStyleStates[] = {
    {0, 0, catalogueMessage<655>, checkOf<C_pick_adopt_scale>, noFeedback,
     handlerOf<A_set_line_style>},
};

constexpr C_command_table crossMarkCommand{replacesRunning, crossMarkStates};
constexpr C_command_table lineStyleCommand{replacesRunning, lineStyleStates};

// The angle is asked in the user's angle unit; a cancelled answer keeps the value shown.
void askCrossGrid()
{
    C_defaults &s = settings();
    double angle = s.getCrossAngle();
    C_message(messageAskCrossAngle).askDouble(angle);
    double spacing = s.getCrossGridSpacing();
    C_message(messageAskGridSpacing).askDouble(spacing);
    // Nothing is stored until both questions have been put.
    s.setCrossGridSpacing(spacing);
    s.setCrossAngle(angle);
}

c_asm *buildCrossMarkCommand()
{
    c_asm *automaton = new C_table_asm(crossMarkCommand);
    // The grid takes its steps from the settings when the first point arrives, so the answers have
    // to be stored by then.
    askCrossGrid();
    return automaton;
}

} // namespace

void registerCrossStyleCommands(C_command_registry &registry)
{
    registry.registerCommand(131, buildCrossMarkCommand);
    registry.registerCommand(141, buildCommand<lineStyleCommand>);
}
