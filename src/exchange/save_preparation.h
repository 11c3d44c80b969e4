#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <string_view>

class C_database;

// What a save or an export changes in the drawing before it writes it.

// With the settings' switches for them on, takes the imported title block (the groups named
// "XX_HEAD") and the parts-list profiles ("XX_PROFILE_STL") out of the drawing; they go to the
// ring of erased elements. Each profile found is reported with the line "gefunden" on standard
// output.
void eraseExportGroups(C_database &database);

// The place for the drawing's path in the file-name position file "~/defaults/filename_pos.cfg":
// the first line "DINA<digit> x y value" whose digit is the sheet format (0 to 6 for A0 to A6),
// with finite numbers. False when no line fits (a free format fits none); the out values then
// stay.
bool readFilenamePosition(std::string_view text, int sheetFormat, C_point &position,
                          double &value);

// Writes the path into the drawing's path-name text. Its place is that of the point marker named
// "pos_filename"; without one, and with the settings' path-name switch on, the file-name
// position file gives it and the marker is made there on the settings' text layer. A text at
// the place gets the path as its content; else a text of the current style, height 2.0 and pen
// 1 is made there, turned by the place's angle in degrees (90 for a marker). Without a place and
// with the switch on, message 1205 says so; the save goes on.
void enterPathNameText(C_database &database, const C_string &path);

// After a write, message 1493 when it left invalid members out of the file and message 828
// when it left out members on layers that are not saved; the notes are cleared.
void reportSkippedMembers();
