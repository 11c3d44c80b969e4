#pragma once

class C_filecommands;

// The PDM group transfer (file commands 37 and 38), only in output mode 4 (else message 638):
// the selection must hold a group or a parts-list entry that the PDM system knows (a "DB" tag
// that is not "NONE", or an "ST" tag) and the drawing must have a part number (messages 742,
// 743, 775); the drawing is then saved through the file commands under a name asked for
// (message 621 and the save's result when it is not). Answers 0 otherwise.
int transferPdmGroup(C_filecommands &files);
// File command 41: whether the selection holds a group; message 742 for an empty selection, 743
// when it holds none. Answers 0.
int checkPdmGroup();
