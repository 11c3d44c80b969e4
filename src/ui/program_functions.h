#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

// The system functions that reach outside the drawing: the outside editors, a shell command, the
// main frame's flag and the canvas's cross-hair.

// Starts the font editor "fontedit" without waiting (11); answers 0 even when it cannot start.
class D_font_editor : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Text '0' clears the main frame's flag, any other text sets it (12). Answers 0.
class D_main_frame_flag : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Starts the menu editor "menuedit" without waiting (14); answers 0 even when it cannot start.
class D_menu_editor : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Runs the text as a shell command and waits for it (18): 0 when it ends with status 0 (and for
// an empty text, which runs nothing), 381 when the shell cannot run or is killed, 148 for any
// other status. The command is the user's own, from a menu or shortcut file, and runs whole.
class D_system : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The canvas's cross-hair (51): text '0' off, '1' on, '2' the other way round; any other text
// changes nothing. Answers 0.
class D_cursor : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Opens the line-type file "~/lib/linestyles/<code>" in the text editor and waits until the
// editor ends (118). Answers 0 whatever the editor does.
class D_line_style_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// The path of the line-type file of the number.
C_string lineStyleFile(int number);
