// The XBM reader: the input is a bitmap file as the menus load it. A bitmap that reads is
// written again without a name and read back, which must give the same pixels, hot spot and
// size; it is also scaled, blitted and printed.

#include "devices/bitmap.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

namespace {

// A stream that drops what it is given.
class C_null_buffer : public std::streambuf
{
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

bool samePixels(const C_bitmap &a, const C_bitmap &b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        a.getXHot() != b.getXHot() || a.getYHot() != b.getYHot())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if ((a.getPixel(x, y) != 0) != (b.getPixel(x, y) != 0))
                return false;
    return true;
}

void checkSize(const C_bitmap &bitmap)
{
    if (bitmap.getWidth() < 0 || bitmap.getWidth() > C_bitmap::maxSide ||
        bitmap.getHeight() < 0 || bitmap.getHeight() > C_bitmap::maxSide)
        fuzz::finding("a bitmap larger than the largest one");
    if (bitmap.hasRows() && bitmap.rows().size() != bitmap.wordCount())
        fuzz::finding("rows of another size than the word count");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::fs::path input = fuzz::runFolder() / "icon.xbm";
    const fuzz::fs::path copy = fuzz::runFolder() / "copy.xbm";
    fuzz::writeFile(input, data, size);

    const C_bitmap bitmap(input.c_str());
    checkSize(bitmap);
    if (!bitmap.hasRows())
        return 0;

    C_bitmap written = bitmap;
    written.setName(copy.c_str());
    if (written.write() != 1)
        fuzz::finding("a bitmap read from a file cannot be written");
    const C_bitmap back(copy.c_str());
    if (!samePixels(bitmap, back))
        fuzz::finding("a bitmap written and read back differs");

    for (double factor : {2.0, -2.0, 0.3})
        checkSize(bitmap.scaled(factor, factor));
    C_bitmap target = bitmap;
    target.blit(bitmap, 1, 1);
    C_null_buffer nothing;
    std::ostream out(&nothing);
    bitmap.print(out);
    return 0;
}
