/*
 * Keeps one factory per command number and builds a command's automaton on request.
 * registerCommandCatalogue fills the one shared registry by handing it to the register function of
 * each command group, and some groups also add functions to the system function registry. It has
 * to run before create is used, because a number without a factory yields null.
 */
#include "commands/command_registry.h"

#include "commands/circle_commands.h"
#include "commands/clipboard_commands.h"
#include "commands/command_launcher.h"
#include "commands/cross_style_commands.h"
#include "commands/contour_commands.h"
#include "commands/delete_commands.h"
#include "commands/dimension_edit_commands.h"
#include "commands/dimension_commands.h"
#include "commands/element_dimension_commands.h"
#include "commands/filled_area_commands.h"
#include "commands/fit_commands.h"
#include "commands/fillet_commands.h"
#include "commands/offset_commands.h"
#include "commands/pipe_commands.h"
#include "commands/general_commands.h"
#include "commands/info_commands.h"
#include "commands/hatch_pattern_commands.h"
#include "commands/line_commands.h"
#include "commands/mark_commands.h"
#include "commands/nc_top_commands.h"
#include "commands/placing_commands.h"
#include "commands/reference_commands.h"
#include "commands/plot_commands.h"
#include "commands/point_text_commands.h"
#include "commands/selection_commands.h"
#include "commands/spline_commands.h"
#include "commands/tangent_commands.h"
#include "commands/stretch_commands.h"
#include "commands/tangent_circle_commands.h"
#include "commands/text_commands.h"
#include "commands/transform_commands.h"
#include "commands/trim_commands.h"
#include "commands/view_commands.h"
#include "commands/withdrawn_commands.h"
#include "commands/var_text_commands.h"
#include "actions/reference_steps.h"
#include "actions/var_text_steps.h"
#include "controller/system_function_registry.h"

#include <utility>

// The first registration of a number stays in force. A later one is refused and its number noted
// in registeredTwice, which matters because the register functions of the delete, fit, idle and
// info commands ignore the returned value. A null factory or a number outside 0 to commandCount -
// 1 is refused without a note.
bool C_command_registry::registerCommand(int number, T_command_factory factory)
{
    if (!factory || number < 0 || number >= commandCount)
        return false;
    if (factories[number]) {
        registeredTwice.push_back(number);
        return false;
    }
    factories[number] = factory;
    return true;
}

// The number indexes the table directly, so the caller must keep it within 0 to commandCount - 1.
// The registry keeps no pointer to the automaton it hands out.
c_asm *C_command_registry::create(int number) const
{
    T_command_factory factory = factories[number];
    return factory ? factory() : nullptr;
}

C_command_registry &commandRegistry()
{
    // Being local to the function, the registry is constructed at the first call, so it is ready
    // whichever caller comes first.
    static C_command_registry registry;
    return registry;
}

void registerCommandCatalogue()
{
    static bool registered = false;
    // The flag is set before the work starts, so a repeated call returns at once. Without it a
    // second pass would have its numbers refused and listed as registered twice.
    if (std::exchange(registered, true))
        return;
    registerCatalogueFunctions(systemFunctionRegistry());
    registerToleranceFunction(systemFunctionRegistry());
    // The order of the calls decides conflicts: if two groups claim the same number, the group
    // called earlier keeps it.
    registerWithdrawnCommands(commandRegistry());
    registerIdleCommands(commandRegistry());
    registerGeneralCommands(commandRegistry());
    registerLineCommands(commandRegistry());
    registerCircleCommands(commandRegistry());
    registerTangentCommands(commandRegistry());
    registerPointTextCommands(commandRegistry());
    registerTextCommands(commandRegistry());
    registerSelectionCommands(commandRegistry());
    registerDeleteCommands(commandRegistry());
    registerTransformCommands(commandRegistry());
    registerFilledAreaCommands(commandRegistry());
    registerPlacingCommands(commandRegistry());
    registerPlotCommands(commandRegistry());
    registerClipboardCommands(commandRegistry());
    registerViewCommands(commandRegistry());
    registerFilletCommands(commandRegistry());
    registerOffsetCommands(commandRegistry());
    registerPipeCommands(commandRegistry());
    registerCrossStyleCommands(commandRegistry());
    registerTangentCircleCommands(commandRegistry());
    registerTrimCommands(commandRegistry());
    registerSplineCommands(commandRegistry());
    registerContourCommands(commandRegistry());
    registerStretchCommands(commandRegistry());
    registerInfoCommands(commandRegistry());
    registerNcTopCommands(commandRegistry());
    registerVarTextCommands(commandRegistry());
    registerVarTextFunctions(systemFunctionRegistry());
    registerDimensionEditCommands(commandRegistry());
    registerLinearDimensionCommands(commandRegistry());
    registerElementDimensionCommands(commandRegistry());
    registerFitCommands(commandRegistry());
    registerMarkCommands(commandRegistry());
    registerHatchPatternCommands(commandRegistry());
    registerReferenceCommands(commandRegistry());
    registerReferenceFunctions(systemFunctionRegistry());
}
