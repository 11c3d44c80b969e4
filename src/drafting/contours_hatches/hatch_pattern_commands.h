#pragma once

class C_command_registry;

// The two hatch commands that interrupt the running command for one pick: 150 takes a copy of
// the picked element as the pattern of the pattern hatch, 158 dissolves a picked hatch once the
// user confirms. The interrupted command resumes after the pick.
void registerHatchPatternCommands(C_command_registry &registry);
