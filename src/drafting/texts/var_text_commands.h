#pragma once

class C_command_registry;

// The labelled-symbol commands: 177 places copies of the prepared symbol (insertion point, then
// direction), 178 the same and then its label, 179 moves a label, 180 edits it, 186 deletes a
// labelled symbol and 181 only picks one. Each replaces the running command.
void registerVarTextCommands(C_command_registry &registry);
