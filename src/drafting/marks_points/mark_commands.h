#pragma once

class C_command_registry;

// The numbered marks: 114 a coordinate-table point (the point, then its label), 277 a coordinate
// point (interrupting the running command, which resumes after one point), 279 deleting picked
// coordinate points and 289 a position-number balloon (the point on the part, then the balloon).
void registerMarkCommands(C_command_registry &registry);
