#pragma once

class C_command_registry;

// Command 195: the circle that touches three picked lines or circles. The buttons step through
// the solutions and take one; the solutions still offered go when the command ends.
void registerTangentCircleCommands(C_command_registry &registry);
