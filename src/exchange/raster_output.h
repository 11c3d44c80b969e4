#pragma once

#include "exchange/raster_config.h"

#include <string>
#include <vector>

// The raster, PDF and PostScript output of the file commands (C_filecommands::rasterOutput,
// rasterOutputPasteGroup, postscriptOutput, setExportArea): the drawing is plotted through the
// program's own HP-GL/2 device; hp2xx turns the plot into TIFF, JPG or EPS, the program's own
// converters into PDF and PostScript.

// hp2xx's colours of pens 1 to 8 when the configuration leaves the pens to the pen table.
inline const std::string hp2xxStandardColours = "12345671";

// The argument vector of hp2xx, one word each: the mode, the size and TIFF options, the pen
// colours (the configuration's in the colour form, else the standard ones) and sizes, the log
// file, the output and the plot file.
std::vector<std::string> hp2xxArguments(const char *formatWord, const C_raster_config &config,
                                        bool colourForm, const std::string &logFile,
                                        const std::string &outputPath, const std::string &plot);

// The PostScript file's name from a drawing name: from its last '/' (else '\') on, with ".ps".
std::string postscriptFileName(const std::string &name);

// Installs the writers of the formats TIFF, JPG, PDF and EPS, which the save's output modes 12,
// 13, 14 and 16 and its automatic copies run.
void registerRasterWriters();
