/*
 * Fills the system function registry, which creates or shares an object for each registered
 * number. registerControllerSystemFunctions hands the one registry to each unit in turn;
 * registerControllerFunctions adds this unit's own numbers through small maker functions and ties
 * the defaults functions to the settings.
 */
#include "controller/controller_functions.h"

#include "controller/defaults_functions.h"
#include "controller/drawing_functions.h"
#include "controller/grid_functions.h"
#include "controller/info_function.h"
#include "controller/label_groups.h"
#include "controller/nc_top_functions.h"
#include "controller/plot_functions.h"
#include "controller/program_start.h"
#include "controller/selection_functions.h"
#include "controller/settings_functions.h"
#include "controller/system_function_registry.h"
#include "controller/window_functions.h"
#include "foundation/system_function.h"
#include "settings/settings.h"

namespace {

// A number kept for a function that is no longer available: the base answers message 34.
class D_unavailable : public C_system_function
{
};

// Ignores the table it is given, because the object answers from its base class alone.
C_system_function *makeUnavailable(C_function_table *)
{
    return new D_unavailable;
}

C_system_function *makeNoOperation(C_function_table *controller)
{
    return new D_no_operation(controller);
}

// Hands out the address of the one settings object, where the makers above create a new object on
// each call.
C_system_function *shareSettings()
{
    return &settings();
}

} // namespace

void registerControllerSystemFunctions()
{
    registerControllerFunctions(systemFunctionRegistry());
    registerSettingsFunctions(systemFunctionRegistry());
    registerDrawingFunctions(systemFunctionRegistry());
    registerGridFunctions(systemFunctionRegistry());
    registerWindowFunctions(systemFunctionRegistry());
    registerPlotFunctions(systemFunctionRegistry());
    registerSelectionFunctions(systemFunctionRegistry());
    registerNcTopFunctions(systemFunctionRegistry());
    registerProgramStart(systemFunctionRegistry());
    registerInfoFunction(systemFunctionRegistry());
    registerLabelFunctions(systemFunctionRegistry());
}

void registerControllerFunctions(C_system_function_registry &registry)
{
    // Connects the numbered defaults functions with the settings object that is registered as 10
    // in the next step.
    installDefaultsFunctions(runDefaultsFunction);
    // Shared, not made: users of number 10 must work on the same settings.
    registry.registerShared(10, shareSettings);
    registry.registerFunction(68, makeUnavailable);
    registry.registerFunction(70, makeNoOperation);
    registry.registerFunction(107, makeNoOperation);
    registry.registerFunction(114, makeNoOperation);
    registry.registerFunction(115, makeNoOperation);
    registry.registerFunction(119, makeNoOperation);
}
