#pragma once

#include <functional>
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

// The document a PDM drawing's file name carries: the number before the first "_" and the index
// after it, each without the file's extension ("4711_B.kvd": 4711 and B; "4711.kvd": 4711 and no
// index).
struct C_pdm_document
{
    std::string number;
    std::string index;
};
C_pdm_document pdmDocumentOf(const std::string &drawingPath);

// The word of the template "cdb.appinfo" that stands for the document's contact address.
inline constexpr const char *pdmContactWord = "PDMA3@CONTACT";

// A line of the template "cdb.appinfo" for the document: the first contact word becomes the
// number, "@" and the index; else the first "A3" becomes the first two characters of the number.
void appInfoDocumentLine(std::string &line, const C_pdm_document &document);

// Writes the application information of the drawing from the template (a path with "$"), each
// line through lineRule, which leaves out the lines it answers false for. The two folders are
// made when missing. Answers the file's path, or empty after message templateMissing or 1281.
std::string writeAppInfoFile(const std::string &drawingPath, const char *templatePath,
                             int templateMissing,
                             const std::function<bool(std::string &)> &lineRule);

// File command 107: the application information of the drawing for the PDM client, made from the
// template "$lib/cdb_or.appinfo" beside the drawing of the quick-save name: the first "A3" of a
// line becomes the sheet size of the drawing's header, and a free format leaves such lines out.
// Says which file it wrote. Without a drawing name message 1289, a missing template 1286, a file
// that cannot be written 1281. Answers 0.
int writePdmAppInfo();
