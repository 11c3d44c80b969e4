#pragma once

#include "foundation/strings.h"

#include <cstddef>
#include <string>

class C_file_commands_link;

// The file selector: the dialog in which the user picks a file or a folder. The file commands ask
// it through this interface; the window installs the real dialog and tests a scripted one. While
// none is installed every selection is cancelled.
struct C_selector_answer
{
    // 0 cancelled, 1 a file was chosen (folder and file valid), or in a selection of folders
    // alone the folder was chosen; any other value: only a folder, where a file was asked for.
    int exitCode = 0;
    C_string folder;
    C_string file;
};

// What a selection asks for: a file, an existing folder alone, or a folder alone that may not
// exist yet (a name for a folder to be made).
enum class T_selection
{
    file,
    folder,
    newFolder,
};

class C_file_selector
{
public:
    virtual ~C_file_selector() = default;
    // mode 0 names a file to be written, 1 one to be read; kind is the file kind of the command
    // (what the dialog lists).
    virtual C_selector_answer select(int mode, const C_string &startFolder, int kind,
                                     T_selection selection) = 0;
};

// The installed selector; null when none is. Not owned.
C_file_selector *fileSelector();
void setFileSelector(C_file_selector *selector);

// The file kind of a command by the output mode: with the automatic file-name extension on,
// the DXF modes (2, 10) give 2, the IGES modes (3, 11) 5, the DWG mode 9 6, with withRaster (save
// as) the raster modes 12, 13, 14 and 16 give 9, 11, 12 and 14, the others the command's default;
// with it off, 3.
short fileKindByOutputMode(short defaultKind, bool withRaster = false);

// The position of the last '/' of a path, else of its last '\'; npos when it has neither.
size_t lastSeparator(const std::string &name);
// The window's icon text for a drawing: the part of its path after that separator; empty when
// the path has none.
C_string iconTextOf(const C_string &path);

// The drawing names as the controller shows them: the current drawing's path is the quick-save
// name, file-name text 1 the drawing path, and the switch the quick-save mark of the module.
C_file_commands_link &drawingNamesLink();
