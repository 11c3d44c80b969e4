#pragma once

#include "foundation/system_function.h"

class C_system_function_registry;

// Saving the defaults file on request: asks message 258 and on yes writes the file. A file that
// could not be written is reported with message 822.
class D_save_defaults : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Re-reading the defaults file on request: asks message 259; on yes reads the file, applies its
// scale and drawing area and shows the sheet format anew (function 6
// with code 10000) through the controller, which reports that function's message; answers its
// result, 1 in place of a message already shown. Declined: 0, nothing changes.
class D_reload_defaults : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The fill colour of new filled areas (function 92, code 0): asks it with message 721, the
// current one offered; an answer that names none of the window's fill colours shows message
// 722 and changes nothing. Any other code answers message 49.
class D_fill_color : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Saving the defaults file is function 8, re-reading it function 9, the fill colour 92.
void registerSettingsFunctions(C_system_function_registry &registry);
