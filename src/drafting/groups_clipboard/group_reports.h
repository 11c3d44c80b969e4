#pragma once

#include "foundation/strings.h"

// The reports on the groups of the selection, plain text files of the user folder. Each lists
// the selected groups with their subgroups, depth first, each group after the group around it;
// a group selected together with a group around it is listed twice. Without a group in the
// selection a report shows message 796 and touches no file; a report that cannot be opened is
// not written and says nothing; a line that cannot be written ends the report and its file is
// deleted.

// "~gruppen_hierarchie": one line per group, its name (or "-") after an arrow, indented by one
// tab for each group level below the drawing's own.
void writeGroupHierarchy();

// "~oracle_hierarchie": the hierarchy with the database tag "DB" and the profile of the tag "ST"
// (its words after the first two) of each group, "-" for an empty tag.
void writePdmHierarchy();

// "~mengenstueckliste", lines ended with CR LF: one row per kind of part, at the place of its
// first occurrence. Parts are the listed groups without subgroups; parts of one name (and of one
// ST tag too, when the settings sort for plant planning) are counted in one row and their
// "ST.LAENGE" lengths summed; nameless parts are counted together by equal ST tags. 0 when no
// group is selected, else 1.
int writeQuantityList();

// Asks for the name of a file (message 885) and writes the quantity list there as tab-separated
// text for a spreadsheet, without its separator line. 0 also when cancelled.
int convertQuantityList();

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

// The programs a report is opened with, by name: the text editor and the spreadsheet program.
// Start-up takes them from the settings; both are "xdg-open" until then.
void setReportPrograms(const C_string &editor, const C_string &spreadsheet);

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
