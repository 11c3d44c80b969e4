#pragma once

class C_command_registry;

// The drawing-reference commands, each replacing the running command. 280 places copies of the
// prepared reference of the first kind (insertion point, then direction), 281 changes the
// document of a picked one, 275 deletes one and 276 opens its document; 283, 284, 285 and 282
// do the same for the second kind. Each kind's picks pass over references of the other kind.
void registerReferenceCommands(C_command_registry &registry);
