#pragma once

// The DXF line weights of the pens, in hundredths of a millimetre: a pen leaves a DXF drawing
// with the standard line weight nearest its width, and a line weight comes back as a pen that
// leaves with it.

// The default line weight of DXF, which a pen whose width is no number takes.
inline constexpr int defaultLineWeight = -3;

// The standard line weight nearest the pen's width.
int penLineWeight(int pen);

// The pen of a line weight: the preferred pen when it leaves with that weight, else the first pen
// that does, else the pen nearest to it in width.
int lineWeightPen(int weight, int preferredPen);
