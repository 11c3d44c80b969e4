#pragma once

class C_command_registry;

// The element-tag commands, each repeating until another command replaces it: 173 shows the tag
// of a picked element named by the launch text, 234 sums the lengths of the strand pieces of a
// picked group, 235 and 236 stretch strands by a window or a fence and measure the straight
// pieces again, 237 edits the length of a picked strand piece.
void registerTagCommands(C_command_registry &registry);
