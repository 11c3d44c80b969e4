#pragma once

// The modules of the program, a folder each: the screw library, sheet-metal blanks, strands and
// profiles, the math module, the PDM link, the VELMAR link, the punching program and the point
// and parts reports. Each folder holds the module's steps, command table, system functions and
// file formats, and includes no other module's folder.

// Registers every module's system functions and commands into the program's tables, once.
void registerModules();
