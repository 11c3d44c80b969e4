#pragma once

// The host module "aqlFunctions": its function table "vrk_functions", through which aql programs
// make points, worlds and drawing elements in the program.

// Registers the table once, after the interpreter's own tables.
void registerHostFunctions();
