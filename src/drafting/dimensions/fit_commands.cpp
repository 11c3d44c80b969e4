/*
 * Defines six commands that each consist of a single state: one input is checked, its handler
 * runs, and both answers lead back to state 0, so the command asks again whatever the handler
 * returns. Five of them are started by command number through the command registry; the sixth is
 * wrapped in a system function and goes to the other registry.
 */
#include "drafting/dimensions/fit_commands.h"

#include "drafting/dimensions/fit_steps.h"
#include "inputs/command_registry.h"
#include "inputs/command_table.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "foundation/system_function.h"
#include "inputs/pick_checks.h"
#include "inputs/point_input.h"

namespace {

constexpr C_state_row applyFitStates[] = {
    {0, 0, catalogueMessage<854>, checkOf<C_pick_dimension>, noFeedback, handlerOf<A_apply_fit>},
};

// The only table here that takes a point input; the others want a picked dimension.
constexpr C_state_row showRowDimensionsStates[] = {
    {0, 0, catalogueMessage<855>, checkOf<C_point_input>, noFeedback, handlerOf<A_show_fit_row>},
};

constexpr C_state_row showDimensionRowStates[] = {
    {0, 0, catalogueMessage<856>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_show_dimension_row>},
};

constexpr C_state_row removeFitStates[] = {
    {0, 0, catalogueMessage<904>, checkOf<C_pick_dimension>, noFeedback, handlerOf<A_remove_fit>},
};

constexpr C_state_row toggleToleranceStates[] = {
    {0, 0, catalogueMessage<946>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_toggle_tolerance>},
};

constexpr C_state_row giveToleranceStates[] = {
    {0, 0, catalogueMessage<1680>, checkOf<C_pick_dimension>, noFeedback,
     handlerOf<A_give_tolerance>},
};

// The tables are template arguments of buildCommand, so they have to be compile-time constants; a
// value known only at run time cannot go into them.
constexpr C_command_table applyFitCommand{replacesRunning, applyFitStates};
constexpr C_command_table showRowDimensionsCommand{replacesRunning, showRowDimensionsStates};
constexpr C_command_table showDimensionRowCommand{replacesRunning, showDimensionRowStates};
constexpr C_command_table removeFitCommand{replacesRunning, removeFitStates};
constexpr C_command_table toggleToleranceCommand{replacesRunning, toggleToleranceStates};
constexpr C_command_table giveToleranceCommand{replacesRunning, giveToleranceStates};

// Every command number is spoken for, so the tolerance command starts from a system function of
// its own.
class D_give_tolerance : public C_system_function
{
public:
    using C_system_function::C_system_function;
    // Both arguments are ignored. The command is built anew at each call and started at once,
    // whereas registerCommand below receives the build function itself, uncalled. The result of
    // startAutomaton is passed on as the function's own.
    int execute(int, const char *) override
    {
        return getContext()->startAutomaton(buildCommand<giveToleranceCommand>());
    }
};

} // namespace

void registerFitCommands(C_command_registry &registry)
{
    registry.registerCommand(211, buildCommand<applyFitCommand>);
    registry.registerCommand(212, buildCommand<showRowDimensionsCommand>);
    registry.registerCommand(213, buildCommand<showDimensionRowCommand>);
    registry.registerCommand(215, buildCommand<removeFitCommand>);
    registry.registerCommand(228, buildCommand<toggleToleranceCommand>);
}

// Kept apart from registerFitCommands because it fills a different registry; leaving out this call
// would make the tolerance command unreachable, as it has no command number above.
void registerToleranceFunction(C_system_function_registry &registry)
{
    registry.registerFunction(giveToleranceFunction, makeSystemFunction<D_give_tolerance>);
}
