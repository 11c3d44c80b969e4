#pragma once

class C_system_function_registry;

// System function 69, the coordinate table of the current table's points:
//   0 writes "~koortab" (a text row for each point, by number), draws the same table as a group
//     stored as the drawing file "~koortab.sym", and writes the tab-separated spreadsheet copy;
//   1 asks for the next point number;
//   2 and 3 number the full circles of the selection as new points of a table written as in 0
//     (no spreadsheet copy); 3 adds the points to the drawing, 2 only lists them;
//   4 makes another of the ten tables current, each keeping its own next point number;
//   5 replaces the marker of the current table's origin (command 277 places the new one);
//   6 opens "~koortab", 7 "~stueckliste" for the user;
//   8 numbers the selected full circles by radius, adds their points and writes as in 0.
void registerCoordinateTable(C_system_function_registry &registry);

// Rewrites the spreadsheet copy of "~koortab": each line without "---" and without its leading
// '#', as the runs of text that follow two or more blanks, each followed by a tab; a number's
// decimal point becomes a comma. Nothing is written when either file cannot be opened; a line
// that cannot be written ends the copy with message 1097.
void writeCoordinateSpreadsheet();
