#pragma once

#include "aql/registries.h"

// The builtin function table "standard functions". Every handler first checks the count and the
// types of its arguments and reports a mismatch with its own error number, leaving the result
// invalid; an argument outside the domain of the operation leaves the result invalid without a
// message. Handlers write only the result: a string argument is the handler's own copy, while a
// group or object argument is the program's own. The numeric handlers are in standard_math.h,
// the text and group handlers in standard_text.h, the file and folder handlers in
// standard_files.h, and those of commands, the environment and the interpreter's switches in
// standard_environment.h.

// Registers the table "standard functions" for the rest of the process; answers the table.
// Runs once.
const aql_function_table &aql_register_standard_functions();
