#pragma once

#include "foundation/strings.h"

// The three folders every file name is relative to, written as a one-character prefix:
// '~' the user folder, '$' the installation folder, '!' the administrator folder.

// Finds the user folder ($KVD_USERDIR, else $HOME/Tolvix), creates it with its "defaults"
// sub-folder when missing, stores it and sets the flag.
void initUserFolder();
bool isUserFolderSet();
const C_string &userFolder();     // empty until initUserFolder ran

// "~x", "$x", "!x": the folder joined with x ("/" between them unless x begins with '/');
// a prefix alone gives the folder; any other path is returned unchanged.
C_string expandPath(const char *path);

// 1 and the absolute expansion of name, or the first "<folder>/<name>" of the comma-separated
// folder list that exists; else 0 and the last candidate tried (the expansion when the list is empty).
int searchPath(const char *name, const char *list, C_string &found);

// Searches name in the sub-folder folder + 1 of the user, installation and administrator
// folders, in this order (the first character of folder is a placeholder). 1 on a hit, else 0.
int findInFolders(const char *folder, const char *name, C_string &found);

// Writes the files of the sub-folder `folder` (a name such as "menu") of the user's folder, the
// administrator's (only when ZIDUVI_HOME is set) and the installation's, in this order, into the
// list file, one "<prefix><folder>/<name>" a line. Sub-folders are left out; within a folder the
// names are sorted without regard to case, as a folder listing shows them. A missing folder adds
// nothing.
void listFilesInFolders(const char *folder, const char *listPath);

// The user's configuration file "~/defaults/<name>". When the user has none, the installation's
// file (installed, "$lib/<name>" when null) is copied there first; a failed copy is not
// reported, the caller then finds no file.
C_string userDefaultsFile(const char *name, const char *installed = nullptr);

// Back to the start-up state: folders forgotten, flag cleared (for tests).
void resetFolders();
