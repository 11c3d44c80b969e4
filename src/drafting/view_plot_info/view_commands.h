#pragma once

class C_command_registry;

// The view commands: zoom to a window of two corners (12), centre the window on a point (100),
// the previous window (78), the drawing area of the settings (79), the whole drawing with a
// margin (205) and true size (264). Each suspends the running command and resumes it after one
// change. While no further view is open, 12, 100, 78 and 79 act on the canvas alone, and 78 and
// 79 act at once without starting a command; with further views open, a last point given in a
// view chooses the view to change, as it always does for 205 and 264. 32 opens a further view
// of a window over a rectangle of the canvas; 62 starts the second display.
void registerViewCommands(C_command_registry &registry);
