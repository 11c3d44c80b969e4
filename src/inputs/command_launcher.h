#pragma once

#include "foundation/system_function.h"

class C_command_registry;
class C_system_function_registry;

// System function 20: starts command automaton N (the code) with the text as its argument. The
// controller replaces or suspends the running command as the new automaton's replace flag says.
class D_command_launcher : public C_system_function
{
public:
    explicit D_command_launcher(C_function_table *controller);
    // The same over another command table.
    D_command_launcher(C_function_table *controller, const C_command_registry &commands);

    // Keeps the text as the command argument, then: 49 for a number outside the command table or
    // one without a factory; else hands the command's new automaton (none when its factory makes
    // none, as a withdrawn command or one that acted at once) to the controller and answers 0.
    int execute(int code, const char *text) override;

private:
    C_function_table *controller;
    const C_command_registry &commands;
};

// The argument text of the latest launch (a copy; empty for none). Command 159 shows it as its
// prompt and the tag display takes it as the tag name.
const char *commandArgument();

// This subsystem's system functions: the launcher (20).
void registerCatalogueFunctions(C_system_function_registry &registry);
