#pragma once

class C_command_registry;

// The commands that change a picked dimension, each ready for the next pick after its step: 85
// takes the dimension's own texts away, 86 gives it the current dimension style again, 292 the
// style's arrow type; 88 moves its dimension line and 115 its text to a second point, while a
// copy follows the cursor; 216 shows it in the dimension dialog, suspending the running command.
void registerDimensionEditCommands(C_command_registry &registry);
