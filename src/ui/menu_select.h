#pragma once

#include "foundation/system_function.h"

// Loads menus into the window's panels (function 3). Code 0 loads the menu named by the text as
// the main menu, code 1 opens the menu file named by the text in the panel beside it (replacing
// the one opened there before), code 2 asks a menu name and loads it as the main menu. The answer
// is the main frame's (0, or the message number of a missing or damaged menu file); 0 also for a
// cancelled question, an empty name, other codes and a program without a window.
class D_menu_select : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};
