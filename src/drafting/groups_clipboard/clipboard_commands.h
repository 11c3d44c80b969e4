#pragma once

class C_command_registry;

// The commands that write the clipboard drawing with a base point the user gives: 191 copies
// the selection (flashed at the start), 182 first adds the elements of a window to it; 189 and
// 190 cut a rectangular or polygonal region out of the drawing, whose copies (the drawing stays
// as it was) form the selection until the base point writes them. The copies of a cut-out that
// was never written are dropped with the command. 60 exports a copy of a picked group with the
// reference point the user gives into a file of its own.
void registerClipboardCommands(C_command_registry &registry);
