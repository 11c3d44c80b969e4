/*
 * Passes the command registry to the view, plot and information commands in turn; the family adds
 * no system functions.
 */
#include "drafting/view_plot_info/view_plot_info.h"

#include "drafting/view_plot_info/info_commands.h"
#include "drafting/view_plot_info/plot_commands.h"
#include "drafting/view_plot_info/view_commands.h"

void registerViewPlotInfoFamily(C_system_function_registry &, C_command_registry &commands)
{
    registerViewCommands(commands);
    registerPlotCommands(commands);
    registerInfoCommands(commands);
}
