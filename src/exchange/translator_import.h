#pragma once

#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <istream>

// The import through the external translator: "datatrans" turns a DXF (output mode 10), DWG (9)
// or IGES (11) file into an aql program of host-function calls, which runs in the restricted
// runner and makes the elements in a target group.

class C_group;

// The load of a drawing and the import of a file as a group read different keys of the option
// file and answer a failing translator differently.
enum class T_translator_user { load, group };

// A DWG file (output mode 9) that is one indeed: this build has no DWG library (message 996,
// file-name code 1).
inline constexpr int resultDwgUnavailable = 1996;

// Translates the source and runs the program into the target: 0, or 1093 when the translator
// failed (1094 for the import as a group) or its program does not parse; resultDwgUnavailable for
// a DWG file, which no translator here reads (a DXF file named as DWG goes through). The options come from
// the option file of the mode in the folders "datatranslator"; the temporary files go.
int runTranslatorImport(T_output_mode outputMode, const C_string &source, C_group &target,
                        T_translator_user user);

// Whether the translator is there: along PATH, to which the program adds its own folder.
bool isTranslatorAvailable();

// Sets the import options of the host functions from an option file: font map, font factors,
// the factor of other fonts and of dimension texts, and, for the load, splines as lines. The
// options are reset first.
void readImportOptions(std::istream &in, T_translator_user user);
