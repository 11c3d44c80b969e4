#pragma once

#include <array>
#include <string>
#include <vector>

// The raster configuration file of an output format ("~/defaults/tiff.cfg", "jpg.cfg", "pdf.cfg",
// "eps.cfg"): the size and TIFF options handed to the converter, the converter's pen colours
// and sizes, and the raster pen table that maps the drawing's pens to the plot's pens.
//
// A line's words are separated by blanks or tabs; the first word is the key:
//   "-t", "-w", "-d" ...    the whole line becomes the size option
//   "-S" n                  the TIFF option, only for the format word "tiff" and 1 <= n <= 4
//   "pen_set" old           the colours of the file go to the converter, the pen table is off
//   "pen" w n w value       pen n (1..32) is plotted with pen value; for n <= 8 the first
//                           character of value is also pen n's colour
//   "pensize" w n w value   the first character of value is pen n's (1..8) size
// Any other line is ignored.

struct C_raster_config
{
    std::string sizeOption = "-t";
    std::string tiffOption;
    // One character per pen 1 to 8: the converter's colour digit and size in tenths of a mm.
    std::string colourString = "11111111";
    std::string sizeString = "11111111";
    // Set by "pen_set old": the pens go unmapped and the colour string is the converter's.
    bool penSetOld = false;
    // Entry p - 1: the plot pen of the drawing's pen p; 0 where no "pen" line named it.
    std::array<int, 32> penTable{};

    bool operator==(const C_raster_config &) const = default;
};

// How a file is read: for the drawing, or for the paste group, which has no pen table (neither
// "pen_set" nor the table entries count there).
enum class T_raster_reading
{
    drawing,
    pasteGroup,
};

// Reads the text of a configuration file into config, over its present values.
void readRasterConfig(const std::string &text, const char *formatWord, T_raster_reading reading,
                      C_raster_config &config);

// The words of a text, split at blanks and tabs.
std::vector<std::string> wordsOf(const std::string &text);
