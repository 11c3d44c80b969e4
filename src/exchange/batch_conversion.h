#pragma once

#include "exchange/batch_share.h"
#include "foundation/strings.h"

#include <string>
#include <utility>
#include <vector>

class C_filecommands;

// The batch conversions: every file below a folder goes into another format in one run, without
// a question per file. Each kind has a start command that asks for the folder and a core
// command that converts it.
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

// The batch conversion of a folder. It reads and stores each drawing, saves a changed drawing
// first and asks for its folders through the file commands; it keeps what its last run did.
class C_batch_conversion
{
public:
    explicit C_batch_conversion(C_filecommands &files) : files(files) {}

    // The start command asks for the folder and runs the core command, which asks for the target
    // folder where the kind has one, then replaces the drawing by each file below the folder in
    // turn and converts it. A changed drawing is saved first, or nothing runs. Answers 0, 1 after
    // it showed the files it could not convert, 4238 when a folder cannot be entered, 4050 when
    // the DXF target folder can neither be entered nor made, or the result of the save.
    int start(T_batch which);
    int run(T_batch which);
    // The conversion the command line asks for: the folder is converted without a question and
    // the output goes into it; the report names each file that was not converted. The share
    // says which of the files this run takes (batch_share.h). The working folder (baseFolder)
    // is the one before the run afterwards. A process that ends with the run (processEnds)
    // leaves its last drawing undeleted.
    const C_batch_report &convertFolderFromCommandLine(T_batch which, const C_string &folder,
                                                       const C_batch_share &share = {},
                                                       bool processEnds = false);
    const C_batch_report &getReport() const { return report; }
    // Whether the conversion the command line asked for is running.
    bool isCommandLineConversion() const { return commandLineConversion; }

private:
    int saveBeforeBatch();
    int enterBatchFolders(T_batch which, C_string &listed);
    int convertBatchFolder(T_batch which, const C_string &folder);
    int leftUnread(T_batch which, const C_string &file) const;
    int convertListedFile(T_batch which, const C_string &file);
    int storeUnder(const C_string &listed, const std::string &name);
    int showBatchFailures() const;
    // The DWG or DXF file of drawingPath read through the translator and stored as the drawing
    // file target: 0, or the result of the read or the store.
    int importDwgFile(const C_string &target);

    C_filecommands &files;
    C_batch_report report;
    bool commandLineConversion = false;
    bool processEnds = false;
    C_batch_share share;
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
