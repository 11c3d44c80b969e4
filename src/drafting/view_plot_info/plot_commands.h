#pragma once

class C_command_registry;

// The window commands that send a part of the drawing out: 24 into the plot file, 165 to the
// large-format plotter, 300, 301, 302 and 307 into a TIFF, JPG, PDF or EPS file. Each takes the
// first corner, then the second with a rubber rectangle, and suspends the running command.
void registerPlotCommands(C_command_registry &registry);
