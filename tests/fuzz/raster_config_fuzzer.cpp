// The raster configuration file the user edits, read for each format word, for the drawing and
// for the paste group. Every key sets its value outright, so reading the file a second time
// changes nothing; the converter's colour and size strings keep one character per pen.

#include "exchange/raster_config.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (const char *format : {"tiff", "jpg", "pdf", "eps"}) {
        for (const T_raster_reading reading :
             {T_raster_reading::drawing, T_raster_reading::pasteGroup}) {
            C_raster_config once;
            readRasterConfig(text, format, reading, once);
            C_raster_config twice = once;
            readRasterConfig(text, format, reading, twice);
            if (!(once == twice))
                fuzz::finding("reading the file again changes what it set");
            if (once.colourString.size() != 8 || once.sizeString.size() != 8)
                fuzz::finding("a pen string lost its length");
            if (reading == T_raster_reading::pasteGroup &&
                (once.penSetOld || once.penTable != C_raster_config().penTable))
                fuzz::finding("the paste group's reading touched the pen table");
        }
    }
    return 0;
}
