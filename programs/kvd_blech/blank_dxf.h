#pragma once

#include "blank_development.h"

// Writes the flat blank as a DXF drawing: its outline on the layer "0", and its bend lines,
// dashed, on the layer "BIEGELINIEN". The file is written beside the target and renamed over it
// when complete. False when it cannot be written.
bool writeBlankDxf(const C_blank_drawing &drawing, const char *target);
