#pragma once

#include "aql/values.h"

#include <string>

// Runs aql programs with the host functions against a group of a drawing. A restricted run is
// the one for programs written from drawings that come from outside: such a program may not
// start other programs or a shell, load libraries, change the environment, the working folder
// or other files, and writes files only inside its scratch folder. A refused function is an
// error of the program (196), as is a refused file (197).

class C_group;

struct C_host_run_options
{
    bool restricted = false;
    // Where a restricted program may write; empty: nowhere.
    std::string scratchFolder;
};

// Runs the program file with the argument group; the elements it makes go into the target group.
// The worlds are numbered first and the text heights scale with the worlds for the run. Answers
// the program's return code (-2 or -3 when it could not be loaded).
int runHostProgram(const char *programFile, const aql_value &arguments, C_group &target,
                   const C_host_run_options &options = {});
