#pragma once

#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <istream>
#include <string>
#include <vector>

class C_group;

// The export through the external data translators: a neutral text file (the translator file of
// output modes 9 to 11) that "datatrans" or "dwgconv" turns into DWG, DXF or IGES. The options
// come from "dwgout.cfg" in the folders "datatranslator".

// Reads the export options: the font map and the auxiliary-elements switch start empty and off;
// the contour and group switches keep their last values where the file does not name them (off
// and on when the program starts). A value counts as yes only when it is "Ja", "ja", "Yes" or
// "yes".
void readTranslatorExportOptions(std::istream &in);
// The same from "dwgout.cfg"; without such a file the defaults stay.
void readTranslatorExportOptionFile();
// The contour and group switches as the program starts (for tests).
void resetTranslatorExportSwitches();

// Writes the group as the translator file at path: the fixed header with the group's box as its
// extent, the blocks of the layers its members use and the group's records. The record counters
// start anew and the colour lines take the plot colours. False when the file could not be written.
bool writeGroupTranslatorFile(const char *path, C_group &group);

// Writes the current drawing as the translator file of the output mode into a temporary file,
// with the options of "dwgout.cfg", and runs the translator on it into target; the temporary
// file goes. Answers the translator's exit status, translatorFileNotWritten when the translator
// file could not be written.
inline constexpr int translatorFileNotWritten = -1;
int exportThroughTranslator(T_output_mode outputMode, const C_string &target);

// The translator's command line for output mode 9 (DWG), 10 (DXF) or 11 (IGES), the program
// first, for the translator file source and the target. DWG and DXF go through "datatrans" when
// the file holds filled areas and through "dwgconv" when it holds none (DWG only with the DWG
// converter variant of the settings, else always "datatrans"), with the release of the option
// file, at most 2000 with filled areas; IGES goes through "dwgconv".
std::vector<std::string> translatorExportCommand(T_output_mode outputMode,
                                                 const std::string &source,
                                                 const std::string &target);
// Runs that command in the installation folder: its exit status; a translator that cannot be
// started fails as well.
int runTranslatorExport(T_output_mode outputMode, const std::string &source,
                        const C_string &target);
