#pragma once

#include "foundation/system_function.h"

class C_system_function_registry;

// The functions of the NC top view (the program's NC path, see devices/nctop_list.h). Each
// ignores its code and text and answers 0. The asked values go into the file as typed; a
// cancelled question adds nothing.

// 72: the path drawn on the canvas.
class D_nc_top_draw : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// 73: the newest piece taken away: erased from the canvas, the element it was made from drawn
// again in its own look, and the path's end point back where the piece began. Nothing on an
// empty path.
class D_nc_top_undo : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// 74: the path written to its file, oldest piece first, which ends it (message 594 and the path
// kept when the file cannot be written).
class D_nc_top_write : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// 75: a comment line, asked with message 585.
class D_nc_top_text : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// 76: the drilling record "Bohrungsdurchmesser <d> Bohrungstiefe <t>", the diameter asked with
// message 586 and the depth with 587, both suggesting 0.
class D_drilling_data : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// 77: the depth record "Z-Tiefe <depth>", asked with message 588.
class D_z_depth : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Prepares a new path before the start command (128) begins. A path that holds pieces is kept
// when question 589 is answered no (0 at once: the command goes on with it). Otherwise its
// pieces are taken away as 73 does, and the file of the new path is asked (message 590,
// "tmpNCtop" suggested; a cancel takes the suggestion). The name must stay inside the NC folder:
// one with "/" in it, "." or ".." shows message 596 and is asked again. The NC folder is made
// when missing; 1 when that fails, else 0.
class D_nc_top : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

// Functions 72 to 77.
void registerNcTopFunctions(C_system_function_registry &registry);
