#pragma once

#include "exchange/outside_programs.h"
#include "foundation/strings.h"

// The program's name and version as its titles, messages and rescue files show them, and the
// outside programs its reports are opened with.

inline constexpr char productName[] = "Tolvix";
inline constexpr char versionYear[] = "2013";

// The program name a setting gives: the part after its last '/' (or, without one, its last '\'),
// whose folder goes into folder; a setting without a folder gives the default name and an empty
// folder.
C_string programNameOf(const C_string &setting, const char *defaultName, C_string &folder);

// The search path with the folder appended at its end.
C_string appendedSearchPath(const char *searchPath, const C_string &folder);

// Takes the outside programs' names from the settings of the editor, the spreadsheet and the
// word processor, in this order, and appends the folder of each that names one to PATH, so the
// programs are found by name.
void setUpExternalPrograms();
