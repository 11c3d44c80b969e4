#pragma once

class C_command_registry;

// The commands that place copies of the group a file or clipboard command loaded for placing:
// the first point is the insertion point, the second the direction. Each pair of points places
// one copy, and the command waits for the next pair until another command replaces it. 183 puts
// the group on the write layer first, 218 keeps only its members on editable layers; 303 and
// 304 do the same and dissolve each placed copy into loose elements. Without a loaded group the
// direction point shows message 249 and the command waits for an insertion point again.
// 207 and 208 are the forms of 183 and 218 that the PDM link starts for a delivered drawing.
// 111, 112 and 113 place the framed label of kind 1, 2 and 3 that they build as they start.
void registerPlacingCommands(C_command_registry &registry);
