/*
 * Keeps the factories in an array that starts out all null, null marking a free number.
 */
#include "inputs/command_registry.h"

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

c_asm *C_command_registry::create(int number) const
{
    T_command_factory factory = factories[number];
    return factory ? factory() : nullptr;
}

C_command_registry &commandRegistry()
{
    // Built on the first call, so even a registration during static initialisation finds it ready.
    static C_command_registry registry;
    return registry;
}
