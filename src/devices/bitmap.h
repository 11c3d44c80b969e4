#pragma once

#include "foundation/strings.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

// A small monochrome bitmap with a hot spot and a name, kept as rows of 16-bit words, that is
// read from and written to X BitMap (XBM) text files. The menus build their icons with it.
//
// Pixel (x, y) is bit x & 15 (bit 0 = value 1) of word x / 16 + y * wordsPerRow. A bitmap owns
// its rows and its name; copies are deep. Width and height lie in 0..maxSide: a file whose header
// gives more is refused, so no file decides how much is allocated beyond that.

class C_bitmap
{
public:
    static constexpr int maxSide = 2048;

    C_bitmap() = default;
    // Copies wordCount() words from rows (no rows when the count is 0 or rows is null) and the
    // name (none when null). A width or height outside 0..maxSide gives the empty bitmap.
    C_bitmap(int width, int height, int xHot, int yHot, const uint16_t *rows, const char *name);
    // Reads the XBM file; the empty bitmap (all 0, no rows, no name) when that fails.
    explicit C_bitmap(const char *fileName);

    // All numbers 0, no rows, no name.
    void destroy();

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getXHot() const { return xHot; }
    int getYHot() const { return yHot; }
    const C_string &getName() const { return name; }
    bool hasRows() const { return !bits.empty(); }
    const std::vector<uint16_t> &rows() const { return bits; }

    size_t wordsPerRow() const;
    size_t bytesPerRow() const;
    size_t wordCount() const { return wordsPerRow() * static_cast<size_t>(height); }
    size_t byteCount() const { return bytesPerRow() * static_cast<size_t>(height); }

    // Ignored outside the bitmap or without rows.
    void setPixel(int x, int y);
    // Non-zero when the pixel is set; 0 outside the bitmap or without rows.
    int getPixel(int x, int y) const;

    // A new bitmap scaled by fx and fy; a negative factor f stands for 1 / |f|. Enlarging turns
    // each pixel into a block, reducing keeps every set pixel's image. A result larger than
    // maxSide (or a factor that is not a number) gives the empty bitmap.
    C_bitmap scaled(double fx, double fy) const;

    // ORs b into this bitmap with b's (0, 0) at (x, y), clipped to this bitmap. Nothing when
    // (x, y) lies outside this bitmap or it has no rows.
    void blit(const C_bitmap &b, int x, int y);

    // Reads an XBM file; when it cannot be opened, "tmp.pic" in the temp folder. 1 on success;
    // 0 for an unreadable file or a malformed header, which leaves the empty bitmap.
    int read(const char *fileName);
    // Writes "<name>.pic" with the identifiers "<name>_width" and so on. Without a name the
    // bitmap is named "tmp" and written to "tmp.pic" in the temp folder. 1 on success, 0 when
    // there are no rows or the file cannot be written.
    int writeNamed();
    // Writes the file called name, its identifiers without a name ("_width", "_bits"); without
    // a name the file "tmp" in the temp folder. Same results as writeNamed.
    int write() const;

    // A newline, then one line per row: '#' for a set pixel, '-' for a clear one.
    void print(std::ostream &out) const;

    // A copy of the text becomes the name; nothing when the text is null.
    void setName(const char *text);

private:
    int writeFile(const C_string &path, const C_string &identifier) const;
    size_t wordOfByte(size_t index, unsigned &shift) const;
    void storeByte(size_t index, uint8_t value);

    int width = 0;
    int height = 0;
    int16_t xHot = 0;
    int16_t yHot = 0;
    std::vector<uint16_t> bits;    // empty: no rows
    C_string name;                 // null: no name
};
