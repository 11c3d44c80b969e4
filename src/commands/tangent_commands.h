#pragma once

class C_command_registry;

// The commands that draw tangents: 31 the line touching two circles or arcs.
void registerTangentCommands(C_command_registry &registry);
