#pragma once

#include "foundation/strings.h"

#include <cstdint>

// The names and folders that the file commands keep for the whole run. The base folder is where
// the file dialogs start and where the folder commands work ("Defaultverzeichnis" of the defaults
// file); the two entry folders are the folders last answered for the DXF and the plot-file
// backups. Everything is empty (and every flag 0) until the defaults file, the file commands or
// the loading of a drawing set it.
struct C_file_folders
{
    // The drawing to read or write next.
    C_string drawingPath;
    // The name under which the current drawing was last saved or opened: the quick save's target,
    // and the drawing header name that belongs to it.
    C_string quickSaveName;
    C_string quickSaveHeaderName;
    // The file to import or delete.
    C_string auxFilePath;
    C_string baseFolder;
    // The folder the file selector answered: source and target of archives and batch commands.
    C_string chosenFolder;
    C_string dxfBackupFolderEntry;
    // The targets of the last DXF or IGES export and the last plot file.
    C_string dxfExportPath;
    C_string plotBackupFolderEntry;
    C_string plotFilePath;
    // The drawing's own picture output (PDF, TIFF, JPG, EPS) that a save wrote last beside it: a
    // later save writes over it without asking again.
    C_string drawingOutputPath;
    // The working folder when the file commands started.
    C_string startFolder;
    C_string batchSourceFolder;
    C_string tableFilePath;
    C_string layerListPath;

    // The lock file ("<drawing>.$$$") this program wrote for the drawing it holds open, and the
    // foreign lock found when the drawing was opened write-protected.
    C_string ownLockFile;
    int16_t ownLockHeld = 0;
    C_string foreignLockFile;
    int16_t openedWriteProtected = 0;
};

C_file_folders &fileFolders();
// Deletes the own lock file and the same name with one, two and three further ".$$$" (the file
// commands may have left those as well); missing files are ignored, and so is an empty name.
// The lock file's name is emptied; the flags stay as they are.
void deleteOwnLockFiles(C_file_folders &folders);
// Empties all of them (for tests).
void resetFileFolders();
