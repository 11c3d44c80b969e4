#pragma once

#include "foundation/strings.h"

#include <string>
#include <utility>
#include <vector>

// The batch conversions: every file below a folder goes into another format in one run, without
// a question per file. Each kind has a start command that asks for the folder and a core
// command that converts it (C_filecommands::startBatchConversion and batchConversion).
enum class T_batch
{
    dxf,
    dwgExport,
    dwgImport,
    tiff,
    pdf,
    jpg,
    eps,
    resave,
    symbols,
};

// What the last run did with the files it listed. A file that is no drawing (for the DWG import:
// no DWG or DXF file) is skipped; a drawing that could not be read or converted, or was read
// only in part (its invalid elements left out), is named with the result code of its failure and
// not converted. A run that could not list its folder names the folder.
struct C_batch_report
{
    int converted = 0;
    int skipped = 0;
    std::vector<std::pair<C_string, int>> failed;
};

// The catalogue text of a failure's result code (a message number, or a file-name code with a
// message).
const char *batchFailureText(int result);

// The rules by which a run names what it writes, for the listed path of a file.
// The path with a final ".kvd" or ".KVD" cut off.
std::string drawingStem(const std::string &path);
// The file that holds the drawing of the path in another format: the path without that ending,
// then the format's extension ("platte.kvd" gives "platte.pdf"). The saves in an output mode
// and the runs name their files alike.
std::string outputFileName(const std::string &path, const char *extension);
// The output file in the target folder: the listed file's name without that ending, then the
// extension.
std::string outputInFolder(const std::string &folder, const std::string &listed,
                           const char *extension);
// The drawing file a re-save writes, or the symbol file a symbol run writes; empty when the file
// is left alone. Without the automatic extension every file keeps its name.
std::string resavedName(const std::string &listed);
std::string symbolName(const std::string &listed);
// The drawing file a DWG or DXF file becomes; empty for any other file.
std::string importedName(const std::string &listed);

// Every file below the folder, sub-folders included, sorted by path; false when the folder
// cannot be read.
bool listFolderFiles(const C_string &folder, std::vector<C_string> &files);
