#pragma once

#include "blank_development.h"

// Writes the flat blank as a DXF drawing: its outline, the rectangle of length by width from
// the origin, on the layer "0", and each bend's line across the width, dashed, on the layer
// "BIEGELINIEN". The file is written beside the target and renamed over it when complete. False
// when it cannot be written.
bool writeBlankDxf(const C_flat_blank &blank, const char *target);
