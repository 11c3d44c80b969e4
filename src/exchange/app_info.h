#pragma once

#include <string>
#include <string_view>

// The files a PDM client keeps beside a drawing, in the folder ".wsm/.info" below the drawing's
// folder: named after the drawing's file name with ".<kind>" added when it ends in ".kvd" or
// ".KVD", else ".kvd.<kind>" (also without an extension). A drawing path without a folder is
// taken in the current folder; beside puts the file next to the drawing.
std::string pdmSideFilePath(const std::string &drawingPath, std::string_view kind, bool beside);

// A line of the application-information template for a drawing of the DIN A sheet size (0 to 6,
// -1 free): the first "A3" in it becomes "A" and the size; for a free format a line holding "A3"
// is left out (false). Other lines stay as they are.
bool appInfoSheetLine(std::string &line, int sheetSize);
