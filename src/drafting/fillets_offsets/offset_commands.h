#pragma once

class C_command_registry;

// The offset copies: 70 asks the offset distance and then copies every picked element at it on
// the cursor's side; 262 copies the picked element through every further point.
void registerOffsetCommands(C_command_registry &registry);
