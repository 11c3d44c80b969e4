#pragma once

class C_command_registry;

// The commands that change how far an element reaches: 37 trims the end of an element nearer the
// pick to a point, or with the right button to its crossing with a second element, while a
// preview shows the result at the cursor; 38, 89, 90 and 91 change an element's length (an arc's
// or ellipse's angle) by a typed value, or to it, at one end or both as the resize switches of
// the settings say. The four differ only in their prompt, which names the switches function 65
// chose them by. Each picks the next element after a change.
void registerTrimCommands(C_command_registry &registry);
