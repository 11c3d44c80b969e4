#include "inputs/command_launcher.h"

#include "inputs/command_registry.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"

#include <string>

namespace {

// The message of a command number that names no command.
constexpr int noSuchCommand = 49;

// A copy, so the argument outlives the menu entry or the buffer it came from.
std::string argument;

C_system_function *makeLauncher(C_function_table *controller)
{
    return new D_command_launcher(controller);
}

} // namespace

D_command_launcher::D_command_launcher(C_function_table *controller)
    : D_command_launcher(controller, commandRegistry())
{
}

D_command_launcher::D_command_launcher(C_function_table *controller,
                                       const C_command_registry &commands)
    : controller(controller), commands(commands)
{
}

int D_command_launcher::execute(int code, const char *text)
{
    argument = text ? text : "";
    if (static_cast<unsigned>(code) >= static_cast<unsigned>(commandCount) ||
        !commands.hasFactory(code))
        return noSuchCommand;
    return controller->startAutomaton(commands.create(code));
}

const char *commandArgument()
{
    return argument.c_str();
}

void registerCatalogueFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(20, makeLauncher);
}
