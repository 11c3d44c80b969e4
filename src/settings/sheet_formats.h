#pragma once

#include "foundation/geometry.h"

class C_defaults;

// The DIN A sheet sizes A0..A6, landscape, in millimetres. The sheet format of the settings is
// the index of the drawing area in this table, or -1 for a free format.

inline constexpr int sheetFormatCount = 7;

// The index whose width and height equal the box's exactly, else -1. Only the size counts; a
// portrait box never matches.
int findSheetFormat(C_box box);

// The box (0, 0) to (width, height) of the format; an index outside 0..6 gives A3.
void sheetFormatBox(int index, C_box &box);

// The text of the sheet-format status field: one line with the menu bar at the left, three lines
// with it at the top; the DIN A size by its index 0..6, or the name of the free format for -1.
const char *sheetFormatText(bool menuBarLeft, int index, const char *freeName, double x,
                            double y);
// The field's text for the settings' drawing area, its upper-right corner as X and Y.
const char *sheetFormatFieldText(C_defaults &s);

// A scale of 1 or more kept to three decimals; below 1 its reciprocal kept to three decimals
// (rounded half away from zero). Values that already fit come back unchanged.
double roundScale(double scale);
