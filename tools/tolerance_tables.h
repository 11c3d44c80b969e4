#pragma once

#include <string>
#include <vector>

// The tolerance table files of the installation (lib/pmt), made from the published tables of
// the ISO system of limits and fits (ISO 286-1: the standard tolerance grades and the
// fundamental deviations) and of the general tolerances (ISO 2768-1). The tolerance lookup
// divides sizes into 31 ranges, over 0 up to 3 mm to over 4000 up to 8000 mm; a file holds one
// data line per range from the first on, and ends before the first range it has no value for.
//
//   "h6.tol" (a shaft), "HH7.tol" (a hole: the first letter twice), "js7.tol", "JJS7.tol":
//       a line "range|upper|lower" per size range, the limit deviations in micrometres.
//   "l.tol", "r.tol", "w.tol": the general tolerances of linear sizes, of radii and chamfers
//       and of angles, per size range the pairs "class|value" of the classes f, m, g (coarse)
//       and sg (very coarse) that have a value there; the value is the deviation either way,
//       in micrometres, for angles in thousandths of a degree.
struct C_table_file
{
    std::string name;
    std::string text;
};

std::vector<C_table_file> toleranceTableFiles();

// Writes every file into the folder (which must exist). Answers true, or false with the name
// of the file that could not be written in error.
bool writeToleranceTables(const std::string &folder, std::string &error);
