#pragma once

#include "foundation/strings.h"

// The folders that the file commands keep for the whole run. The base folder is where the file
// dialogs start and where the folder commands work ("Defaultverzeichnis" of the defaults file);
// the two entry folders are the folders last answered for the DXF and the plot-file backups. All
// three are empty until the defaults file or the file commands set them.
struct C_file_folders
{
    C_string baseFolder;
    C_string dxfBackupFolderEntry;
    C_string plotBackupFolderEntry;
};

C_file_folders &fileFolders();
// Empties all three (for tests).
void resetFileFolders();
