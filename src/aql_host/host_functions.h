#pragma once

// The host module "aqlFunctions": its function table "vrk_functions", through which aql programs
// make points, worlds and drawing elements in the program.

#include "aql/registries.h"

#include <string_view>

// The handler of the host function of that name; null when there is none.
aql_function_handler hostFunction(std::string_view name);

// Registers the table once, after the interpreter's own tables.
void registerHostFunctions();
