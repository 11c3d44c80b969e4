#pragma once

class C_command_registry;

// The commands that build the selection and move elements between groups. Picking: 11 adds the
// picked element, 101 starts a new selection with it, 19 takes it out. By window: 17 adds, 102
// starts anew, 18 takes out. By polygon: 16 adds, 103 starts anew, 197 takes out. Each keeps
// running after every step. Into a group, each running once over the suspended command: 297 the
// selection into the group of the element at a typed point, 299 the selection into a picked
// group, 296 and 298 a picked element likewise.
void registerSelectionCommands(C_command_registry &registry);
