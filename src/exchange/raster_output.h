#pragma once

#include "exchange/raster_config.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <string>
#include <vector>

class C_paste_group;

// The raster, PDF and PostScript output of the file commands: the drawing is plotted through the
// program's own HP-GL/2 device; hp2xx turns the plot into TIFF, JPG or EPS, the program's own
// converters into PDF and PostScript. A format is named by its raster output mode (tiff, jpg,
// pdf or eps); any other mode writes a TIFF.

// The drawing as a raster file, within the window an area export picked. The info file, when it
// is switched on, is loaded into the paste group and plotted with the drawing.
class C_raster_output
{
public:
    explicit C_raster_output(C_paste_group &pasteGroup) : pasteGroup(pasteGroup) {}

    // The drawing within the export area (else the drawing area) in the format, set up by the
    // format's raster configuration file. The export area is cleared afterwards. The file is
    // written beside the target and replaces it only when whole. Answers 0 when the file was
    // written, else the cause as a result for the controller to show: 60 (no configuration file,
    // no plot file), 9152 (message 1152: hp2xx is missing or failed; what it said goes to
    // standard error and beside the prompt) or outputNotWritten's (a full disk, no file beside
    // the target, a target not replaceable).
    int write(const C_string &outputPath, T_output_mode format);
    // Records the window an area export picked; kind 1 to 4 makes the next save a TIFF, JPG,
    // PDF or EPS output.
    void setExportArea(const C_box &window, short kind);

private:
    C_paste_group &pasteGroup;
    C_box exportArea;
};

// The paste group within its box widened by a tenth on each side, in the same formats; the
// export area stays.
int rasterOutputPasteGroup(const C_string &outputPath, T_output_mode format);
// File command 87: the drawing as a PostScript file fitted on an A4 sheet, in the PostScript
// folder under the quick-save name (or a name asked for) with ".ps". Answers 0, or 261 when the
// folder cannot be made.
int postscriptOutput();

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
