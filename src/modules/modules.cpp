/*
 * Brings the modules' system functions and commands into the two shared tables. Both registries
 * are fetched once and passed by reference to each module's own register function, one after the
 * other.
 */
#include "modules/modules.h"

#include "inputs/command_registry.h"
#include "controller/system_function_registry.h"
#include "modules/screws/screws.h"
#include "modules/sheet_metal/sheet_metal.h"
#include "modules/strands/strands.h"
#include "modules/math/math.h"
#include "modules/pdm/pdm.h"
#include "modules/velmar/velmar.h"
#include "modules/punching/punching.h"
#include "modules/reports/reports.h"

#include <utility>

void registerModules()
{
    static bool registered = false;
    // The flag is set in the same step that reads it, so a second call returns here and nothing is
    // registered twice.
    if (std::exchange(registered, true))
        return;
    C_system_function_registry &functions = systemFunctionRegistry();
    C_command_registry &commands = commandRegistry();
    registerScrewsModule(functions, commands);
    registerSheetMetalModule(functions, commands);
    registerStrandsModule(functions, commands);
    registerMathModule(functions, commands);
    registerPdmModule(functions, commands);
    registerVelmarModule(functions, commands);
    registerPunchingModule(functions, commands);
    registerReportsModule(functions, commands);
}
