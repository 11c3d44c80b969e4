#pragma once

class C_command_registry;

// The sheet-metal blank commands, which the sheet-metal blank function starts: 221 collects a
// strip as a chain, 222 a tray's area and its cuts, 224 a correction window with its origin and
// chain; 225, 226 and 227 are the same for a blank that is developed at the end, and then place
// and turn the developed blank; 223 only places and turns it. They suspend the running command.
void registerSheetMetalCommands(C_command_registry &registry);
