#pragma once

#include "foundation/strings.h"

// The steps of opening a drawing file that the other loading commands share with readDrawing.

// The file of drawingPath along the working folder. A name with an extension is that file; a
// name without one is the file with the extension of what is read when there is one, else the
// name itself (C_filecommands::readExtension).
bool locateDrawing(C_string &file);

// Versions below that of the title header are files of the old binary format.
bool isOldFormat(int version);

// Reads the whole file into scratch objects: the header, the layer records and the elements.
// Answers 0 when all of it is sound, else 93 (layer records) or the file-name result of an
// unreadable file; version receives the file's version.
int trialRead(const C_string &file, int &version);

// The window title "Tolvix 2013: <name> <suffix> (<process id>)", without the suffix's place when
// there is none, and the file name as the icon text.
void showTitle(const C_string &titleName, const char *suffix);
