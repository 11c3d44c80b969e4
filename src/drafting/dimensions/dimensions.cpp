/*
 * Passes the two registries to each group's register functions, so that one call makes the whole
 * dimension family known; the reference and fit groups are called twice, once for their commands
 * and once for their system functions.
 */
#include "drafting/dimensions/dimensions.h"

#include "drafting/dimensions/dimension_commands.h"
#include "drafting/dimensions/dimension_edit_commands.h"
#include "drafting/dimensions/dimension_functions.h"
#include "drafting/dimensions/element_dimension_commands.h"
#include "drafting/dimensions/fit_commands.h"
#include "drafting/dimensions/reference_commands.h"
#include "drafting/dimensions/reference_steps.h"

void registerDimensionFamily(C_system_function_registry &functions, C_command_registry &commands)
{
    registerLinearDimensionCommands(commands);
    registerElementDimensionCommands(commands);
    registerDimensionEditCommands(commands);
    registerFitCommands(commands);
    registerReferenceCommands(commands);
    registerReferenceFunctions(functions);
    registerDimensionFunctions(functions);
    registerToleranceFunction(functions);
}
