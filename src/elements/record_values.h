#pragma once

class C_outstream;

// Values as the element records write them.

// The value as the text "%.6f" gives it, read back: the rounding of the 3D-curve export.
double roundToSixDecimals(double value);

// One translator-file value line, "#%.6f".
void writeValueLine(C_outstream &out, double value);
