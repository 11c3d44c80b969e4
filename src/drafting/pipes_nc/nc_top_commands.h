#pragma once

class C_command_registry;

// The commands that build the NC path. 128 starts a path at a point, after the preparation that
// keeps or drops the path there is and asks its file (message 595 and no command when the NC
// folder cannot be made); it suspends the running command. 127 appends picked lines and arcs
// and 129 a move to a point; both replace the running command and wait for the next input.
void registerNcTopCommands(C_command_registry &registry);
