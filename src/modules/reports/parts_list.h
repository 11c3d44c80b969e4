#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

class C_database;
class C_geometric;
class C_system_function_registry;

// The visible elements of the type anywhere in the drawing, inside groups too, in drawing order;
// of the coordinate-table points only those of the current table.
std::vector<C_geometric *> marksOfDrawing(C_database &database, int type);

// The numbered marks (coordinate-table points, position numbers) sorted by the absolute value
// of their numbers, ascending; of marks with the same absolute number only the first in the
// given order stays.
template <class T_mark> std::vector<T_mark *> sortedByNumber(const std::vector<C_geometric *> &found)
{
    std::vector<T_mark *> marks;
    for (C_geometric *element : found)
        marks.push_back(static_cast<T_mark *>(element));
    const auto key = [](const T_mark *mark) { return std::llabs(mark->getNumber()); };
    std::stable_sort(marks.begin(), marks.end(),
                     [&](const T_mark *a, const T_mark *b) { return key(a) < key(b); });
    const auto same = [&](const T_mark *a, const T_mark *b) { return key(a) == key(b); };
    marks.erase(std::unique(marks.begin(), marks.end(), same), marks.end());
    return marks;
}

// Rewrites a report's tab-separated spreadsheet copy: every line that holds no "---" with its
// fields between " | " separators, trailing blanks removed, joined by tabs and ended with LF.
// A report that cannot be read gives an empty copy; a line that cannot be written ends the copy
// with message 1097.
void writeSpreadsheetCopy(const char *reportName);

// System function 124, the parts list: code 0 writes "~stueckliste", one row for each position
// number of the drawing with the part its leader points at, and its spreadsheet copy, and says
// where it went and which positions have no named part; code 1 asks for the next position
// number, code 2 for the step between position numbers; code 3 draws the list as a ruled table
// (the group "XX_PROFILE_STL") and hands it to the user to place, or puts it in the place of the
// list drawn before. A position whose part has no name takes quantity and name from the row of
// its number in a list typed by hand and placed as a table.
void registerPartsList(C_system_function_registry &registry);
