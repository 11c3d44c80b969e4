#pragma once

class C_command_registry;

// The point, text and placeholder commands: 10 a point marker at every point, 23 the current
// text at every point, 294 the marker of the file name's place (interrupting the running
// command, which resumes after one point), 270 a group-like element and two points and 271 two
// points (interrupting too), which both create nothing.
void registerPointTextCommands(C_command_registry &registry);
