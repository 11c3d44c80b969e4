#pragma once

#include "foundation/strings.h"

#include <vector>

// Where the program's folders live on this system.

// The value of an environment variable; unset and empty both give null.
const char *environmentValue(const char *name);

// "$TMPDIR/tolvix-<uid>" (TMPDIR defaults to /tmp), created with mode 0700 when missing. The null
// string when it cannot be created, or exists but is not a folder owned by this user.
C_string tempFolder();

// $KVD_USERDIR, else $HOME/Tolvix (the home folder from the password database when HOME is unset).
C_string userFolderLocation();

// The nearest of the executable's folder and its parents that holds a "lib" folder; else the
// source tree the program was built from.
C_string installationFolderLocation();

// Makes the folder the process's current folder and answers the current folder as the system
// reports it, an absolute path; when the folder cannot be entered, that is the folder the process
// stayed in. The folder itself is the answer only when the current folder cannot be read.
C_string enterFolder(const C_string &folder);

// The process's current folder; empty when it cannot be read.
C_string currentFolder();
// The full path of the folder as the system reports it when the folder is entered; the current
// folder stays. Empty when the folder cannot be entered.
C_string fullFolderPath(const C_string &folder);
// A new, empty file of this user named by the pattern, its trailing "XXXXXX" replaced so that the
// name is unique; empty when none can be made.
C_string makeUniqueFile(const char *pattern);
// True when a file or folder of that name exists.
bool pathExists(const C_string &path);
// True for an existing file without any write permission, or one this process may not write:
// the user's way of keeping a file as it is, whoever runs the program.
bool isReadOnlyFile(const C_string &path);
// True when a folder of that name exists.
bool isFolder(const C_string &path);
// Makes the folder with every missing folder above it; true when it is a folder afterwards.
bool makeFolder(const C_string &path);
// A name that stays inside the folder it is put in: no folder part, not "." or "..". A file name
// a user types goes through this before it is joined to a folder.
bool isPlainFileName(const C_string &name);
// The files below the folder and all its sub-folders (symbolic links to folders are not
// followed), as full paths sorted by their bytes; sub-folders that cannot be read are left out.
// False when the folder could not be read to its end (files then holds what was found).
bool filesBelow(const C_string &folder, std::vector<C_string> &files);
