#pragma once

#include "annotation/field_text.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <vector>

class C_system_function_registry;

// The title block of a drawing is its field texts, each filling the field of its number. The
// functions here find them by number and give them new texts that keep their place on the sheet.

// The drawing's field texts by field number, size slots (number 0 up to size - 1); a slot whose
// number no field text has stays null. Of two field texts with one number the later one counts.
std::vector<C_field_text *> titleBlockFields(int size);

// The text without the line break that closes every text of the drawing, as a one-line field
// shows it; a text that has none stays as it is.
C_string withoutClosingLineBreak(const C_string &text);

// Every backslash followed by 'n' becomes a blank followed by a line break, as a field typed in
// one line asks for its line breaks.
C_string withTypedLineBreaks(const C_string &typed);


// The exchange with the title-block program "schriftkopf" (function 132): the texts of the
// fields 1 to 49 go as 49 drawing-file strings into "kvd_schriftkopf.dat" in the temp folder (a
// single blank for a field the drawing lacks, one trailing line break taken off), the program
// runs, and its answer "kvd_schriftkopf_neu.dat" with 49 strings in the same order fills the
// fields the drawing has ("ßßßßß" empties a field). The answer is deleted after reading; the
// exchange file stays.
//
// An answer left over from an earlier run is deleted before the program starts, so it is never
// taken for the new one. When the exchange file cannot be written, the program cannot be
// started or fails, or its answer is missing or short of 49 strings, the user is told and the
// title block stays as it was.
class D_title_block_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    // Answers 0.
    int execute(int code, const char *text) override;
};

inline constexpr char titleBlockProgram[] = "schriftkopf";
inline constexpr char titleBlockExchangeFile[] = "kvd_schriftkopf.dat";
inline constexpr char titleBlockAnswerFile[] = "kvd_schriftkopf_neu.dat";
// The 49 strings of an exchange or answer file; false when the file cannot be opened or ends
// before the last one.
bool readTitleBlockStrings(const char *path, std::vector<C_string> &strings);

// Function 132, the exchange with the title-block program.
void registerTitleBlockFunctions(C_system_function_registry &registry);
