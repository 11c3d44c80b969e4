#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <string>
#include <vector>

// The drawing-directory overview: a printed list of the files of a folder, each drawing with its
// save date, sheet format, scale and drawing name from its header. It is the base of the file
// commands (function 13), which run it as their commands 7, 22 and 60.
class C_drawing_overview : public C_system_module
{
public:
    using C_system_module::C_system_module;

    // Prints the overview of the file commands' folder (the base folder, else the working
    // folder), which becomes the overview folder; answers 0. Message 156 when the folder cannot
    // be listed; nothing is printed when there is no printer or the choice is cancelled.
    int printOverview();
    // Asks for the overview folder (message 157), offering the working folder in the program's
    // path form. A folder that exists is taken as typed; any other answer gives the empty path
    // when it begins with "/", else the working folder. Answers 0.
    int chooseOverviewFolder();
};

// The overview folder in the program's path form; "." at start-up.
C_string &overviewFolder();

// The lines the overview prints of the folder: the heading (a line of 132 "*", message 254 with
// the folder, the line of "*", the column heading of message 498, the line of "*"), then one line
// per entry in name order. Entries that cannot be queried or opened are left out.
std::vector<std::string> overviewLines(const C_string &folder);
// The line of one entry: the name filled with "." to 30 characters, then for a drawing the first
// 8 characters of its save date, the sheet (" Frei " or "DIN A<n>"), the scale text filled to 8
// and the drawing name; for a folder and a file without a readable header dashes and message 254
// or 255. Lines longer than 132 characters are cut to 131. False when the entry is to be left out.
bool overviewLine(const std::string &name, const std::string &path, std::string &line);

// The program's path form of a path: a path inside the installation, the administrator's or the
// user's folder begins with "$", "!" or "~" (the first that fits, in that order); any other path
// comes back unchanged; null gives the empty path.
C_string shortenPath(const char *path);
