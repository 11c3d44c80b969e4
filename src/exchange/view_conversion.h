#pragma once

#include "foundation/strings.h"

// The exchange with the separate 3D program: the converter "morvalin" turns a view file of the
// 3D program into a drawing file. It is an outside program, found along PATH.

// Runs "morvalin" with the source, the target, the sheet format of the settings (0 to 6, -1 for
// a free format) and the 3D converter switch: its exit code, -1 when it cannot be started.
int runViewConverter(const C_string &source, const C_string &target);

// Registers it as the converter of the output mode 5 for the loading of drawings.
void registerViewConverter();
