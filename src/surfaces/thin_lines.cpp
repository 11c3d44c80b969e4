#include "surfaces/thin_lines.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The 32-bit pixels of an image with their bounds.
struct C_pixel_grid
{
    QRgb *pixels;
    qsizetype stride; // in pixels
    unsigned width;
    unsigned height;

    void set(int x, int y, QRgb colour) const
    {
        if (unsigned(x) < width && unsigned(y) < height)
            pixels[y * stride + x] = colour;
    }
};

// The slope of the shorter axis over the longer one in 16.16 fixed point, rounded towards zero.
int fixedSlope(int across, int along)
{
    return static_cast<int>((static_cast<std::int64_t>(across) << 16) / along);
}

// Where the shorter axis stands at the first pixel: a rising line starts half a step up,
// rounded up; a falling or flat one at its end point.
int fixedStart(int start, int slope)
{
    return (start << 16) + (slope > 0 ? slope - (slope >> 1) : 0);
}

void drawThinLine(const C_pixel_grid &grid, QLine line, QRgb colour)
{
    int x1 = line.x1(), y1 = line.y1(), x2 = line.x2(), y2 = line.y2();
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int slope = fixedSlope(x2 - x1, y2 - y1);
        for (int y = y1, x = fixedStart(x1, slope); y <= y2; ++y, x += slope)
            grid.set(x >> 16, y, colour);
        return;
    }
    if (x1 == x2) {
        grid.set(x1, y1, colour);
        return;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int slope = fixedSlope(y2 - y1, x2 - x1);
    for (int x = x1, y = fixedStart(y1, slope); x <= x2; ++x, y += slope)
        grid.set(x, y >> 16, colour);
}

} // namespace

void drawThinLines(QImage &image, const QLine *lines, int count, QRgb colour)
{
    const C_pixel_grid grid{reinterpret_cast<QRgb *>(image.bits()), image.bytesPerLine() / 4,
                            unsigned(image.width()), unsigned(image.height())};
    for (int i = 0; i < count; ++i)
        drawThinLine(grid, lines[i], colour);
}
