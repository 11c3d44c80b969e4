#pragma once

#include "foundation/strings.h"

// The reports of the user folder (the group reports, the coordinate table, the parts list)
// opened in the outside programs, and their tab-separated copies for a spreadsheet.

// Rewrites a report as tab-separated text: every line that holds no "---", its fields between
// " | " separators with their trailing blanks removed (a field of blanks keeps one blank when
// the form asks for it), joined by tabs and ended with LF. A report that cannot be read gives an
// empty copy; a copy that cannot be written ends with message 1097.
enum class T_blank_fields
{
    emptied,
    keepOneBlank,
};
void writeTabSeparatedCopy(const char *reportPath, const char *copyPath, T_blank_fields blanks);

// The path of a report's spreadsheet copy: the report's name in the user folder ("~koortab"
// names "koortab" there) with ".xlsx" when the settings ask for the newer office extensions,
// else ".xls". The copy is tab-separated text.
C_string reportSpreadsheetPath(const char *name);

// Opens a report of the user folder ("~koortab") for the user without waiting: its spreadsheet
// copy in the spreadsheet program when the settings say so, else the report in the text editor.
// A program that cannot be started is named in a message.
void openReport(const char *name);
// Opens the spreadsheet copy of a report in the spreadsheet program without waiting, whatever the
// settings say.
void openSpreadsheet(const char *name);
