#pragma once

#include <cstdint>

// The element scales of all elements, each value kept once, so that an element holds a byte
// instead of a double: a drawing uses a handful of scales, on hundreds of thousands of
// elements. Values compare by their bits, so each one (a NaN of a damaged file too) comes back
// as it went in. Once the table holds 255 values, a further value is kept for its element alone.

// The byte that stands for the scale of the element; a value that finds no room in the table
// is kept for the element, which then gives it up with dropElementScale.
uint8_t elementScaleByte(double scale, const void *element);
// The scale the byte of the element stands for.
double elementScaleOf(uint8_t byte, const void *element);
// Forgets what was kept for the element alone, if its byte says there is anything.
void dropElementScale(uint8_t byte, const void *element);
