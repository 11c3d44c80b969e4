#pragma once

#include "foundation/strings.h"

class C_system_function_registry;

// System function 4, the group functions: 0 makes the drawing's own group the hot group, 3 the
// group around the hot group; 2 flashes the groups among the hot group's members, 10 the hot
// group itself and names it; 1 groups the selection, 7 chains it into a group "3D_GROUP". 4
// hatches the selection in the settings' hatch style (line type 3 taken as 0), 5 and 6 with
// solid lines at 45 and 135 degrees, 18 fills it as a colour area in the fill colour of the
// settings. 8 writes the group hierarchy, 11 its form with the database tags, 9 the quantity
// list and 14 its spreadsheet copy; 12 and 13 do nothing. Any other code answers 49. The reports
// of the same family come with it: the coordinate table (69), the parts list (124), the pattern
// fill module (88), the section properties of marked contours (53) and the sheet-metal blank
// (105).
void registerGroupFunctions(C_system_function_registry &registry);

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
