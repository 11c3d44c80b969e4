#pragma once

#include <QImage>
#include <QLine>
#include <QRgb>

// Solid lines one pixel wide in an opaque colour, written straight into the pixels of a 32-bit
// image (RGB32 or premultiplied ARGB32): a redraw of many short lines costs a fraction of what
// QPainter's per-line set-up costs.
//
// The pixels are exactly those QPainter's raster engine sets for a line between the same integer
// points with a cosmetic (width 0) square-capped pen and no antialiasing: one pixel per step
// along the longer axis, both end points included, the other axis stepped in 16.16 fixed point.
// The caller clips the lines to the image: their end points lie within it or on its right or
// bottom edge, whose pixels are left out.
//
// The writes go to the image's memory at once; a QPainter active on the same image draws at
// once too, so the two can take turns.
void drawThinLines(QImage &image, const QLine *lines, int count, QRgb colour);
