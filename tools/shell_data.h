#pragma once

#include <string>

// Writes the shell's data of an installation from their readable sources:
//
//   <sources>/*.menu      one menu file each: "<installation>/menu/<name>"
//   <sources>/cursors.txt the cursor bitmaps "<installation>/lib/<name>.cmb"
//
// and the tooltip help files "<installation>/lib/help_*" from the help texts of the menu entries.
//
// A .menu source: '#' lines are comments; "menu <name>", "columns <n>", "rows <n>" and
// "title <text>" open it, then one block per entry:
//
//   entry <kind word> <A> <B>
//   label <text>
//   text <argument text>          (optional)
//   at <X> <Y>                    (the cell in grid units)
//   help <tooltip text>           (required when A is not 0)
//   icon
//   ..X...XX......                (one row a line, 'X' set; W and H follow from them)
//   end
//
// cursors.txt holds blocks "cursor <name>", 16 rows of 16 characters, "end".
// Texts are UTF-8 in the sources and Windows-1252 in the installation.
//
// Answers true, or false with the reason in error (the source file and line).
bool writeShellData(const std::string &sources, const std::string &installation,
                    std::string &error);
