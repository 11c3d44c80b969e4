#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <string>
#include <string_view>
#include <vector>

class C_system_function_registry;

// The product-data information file that the PDM client leaves for a drawing, and the title-block
// texts it carries. Its data line begins with "formatdata=3"; after it come entries separated by
// '@', each of four ':'-separated fields: two the reader does not use, the value and the key. A
// value writes "\\" for a backslash, "\{at}" for '@', "\{colon}" for ':' and "\{newline}" for a
// line break.

// The information file of a drawing: in the folder ".wsm/.info" below the drawing's folder, or
// beside the drawing when beside is set (the command line's batch conversion), named after the
// drawing's file name with ".pdminfo" added when it ends in ".kvd" or ".KVD", else ".kvd.pdminfo".
// A drawing path without a folder is taken in the current folder.
std::string pdmInfoPath(const std::string &drawingPath, bool beside);

// The value as it stands for itself: each escape replaced in one scan from the left, so that a
// character an escape gives never starts another one; a backslash that starts no escape stays.
std::string unescapedPdmValue(std::string_view value);

// One title-block field and the text the information file gives it.
struct C_pdm_field
{
    int number;
    std::string text;
};

// The fields of the last data line of the file's text, in the order of its entries (at most 70,
// the line's own "formatdata=3" counted). A key gives the field number a field text of that name
// has; keys of no field 1 to 69 and entries without a key are left out. An empty value field
// stands for a single blank. Lines end with LF or CR LF.
std::vector<C_pdm_field> pdmFields(std::string_view fileText);

// Function 135: the fields of the current drawing's information file fill its field texts of the
// same numbers; a field whose text holds a line break keeps the upper-left corner of its box. The
// drawing is redrawn unless the command line's batch conversion runs. A missing or unreadable
// file: message 1279 with its path. Answers 0.
class D_pdm_info : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override;
};

void registerPdmInfo(C_system_function_registry &registry);
