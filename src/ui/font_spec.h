#pragma once

#include "foundation/geometry_records.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <vector>

// The text-style table, system function 136: the user's stored text styles in
// "~/defaults/fontspec.cfg" and the settings' current text style, edited together in the
// text-style window. One line per style: "<name> <height> <width factor> <slant> <character
// advance> <line advance>", the numbers with two decimals, the slant in the angle unit.

inline constexpr int fontSpecRows = 20;

// One style as the file keeps it: the name and the height, width factor, slant (in the angle
// unit), character advance and line advance.
struct C_font_spec_row
{
    C_string name;
    double values[5];
};

// The style of one line: the five numbers are the last five blank-separated fields, the name is
// the text before them without its outer blanks, so a name may hold blanks. A line with fewer
// numbers fills the fields from the height on; the numbers are taken in order while each is
// finite and inside its editor's range, the fields after the first that is not keep the
// defaults (height 2.5, width factor 1, slant 0, character advance 0.2, line advance 1).
C_text_params fontSpecRecord(const C_string &line);
// The styles of the first 20 lines of the file, empty lines included (lines end with LF, CR LF or
// a lone CR); none when it cannot be read.
std::vector<C_text_params> readFontSpecFile(const char *path);
// Whether a name comes back from the file as it was written: not empty after trimming its
// blanks, and without a line break.
bool fontNameReadsBack(const C_string &name);
// Rewrites the file with one line per row that has a name, the name without its outer blanks; a
// name that would not read back is left out. A failed write keeps the old file and says so.
// False when a name was left out.
bool writeFontSpecFile(const C_string &path, const std::vector<C_font_spec_row> &rows);

class D_font_spec : public C_system_function
{
public:
    using C_system_function::C_system_function;

    // Shows the text-style window at (300, 80) with the file's styles. When it is confirmed, the
    // marked row, or else the current style, becomes the settings' text style (its slant in
    // radians), and the file is rewritten with every row that has a name. A name that would not
    // read back is refused with a message: the row is not written, and as the chosen style it
    // leaves the settings as they were. A failed write keeps the old file and says so. Answers 0.
    int execute(int code, const char *text) override;
};
