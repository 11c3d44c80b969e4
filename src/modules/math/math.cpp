#include "modules/math/math.h"

#include "modules/math/contour_marking_commands.h"
#include "modules/math/math_module.h"

void registerMathModule(C_system_function_registry &functions, C_command_registry &commands)
{
    registerContourMarkingCommands(commands);
    registerSectionProperties(functions);
}
