#pragma once

class C_command_registry;

// The commands that live on only as numbers, so that old menus and shortcuts still find them.
//
// 153 and 155 to 157 show message 699 and start nothing; 229 starts nothing and says nothing.
// 122 to 125 end the running command and wait at the prompt "function no longer supported",
// taking points and dropping them again. 154 waits at prompt 689 for a pick that nothing in a
// drawing answers; 201 first takes a point, then does the same. 196, 198 and 200 take one point
// as the origin of relative input and let the interrupted command go on.
void registerWithdrawnCommands(C_command_registry &registry);
