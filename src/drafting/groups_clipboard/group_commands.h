#pragma once

class C_command_registry;

// The commands of the hot group: at a typed point (84) or picked (21), both suspending the
// running command, and the dissolving of a picked group (29).
void registerGroupCommands(C_command_registry &registry);
