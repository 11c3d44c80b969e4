#pragma once

#include "foundation/strings.h"

#include <string>

// The DXF converters: for the export the drawing is written into a temporary drawing file, and
// the converter program "dxfout", installed beside this program, turns it into the DXF file; for
// the loading and the import "dxfin" turns a DXF file into a drawing file.

inline constexpr int messageDxfNotWritten = 6057;   // dxfExportPath, ":\n" and message 57

// Runs "dxfout" in the installation folder on a drawing file written in the DXF output mode:
// its exit status; a converter that cannot be started fails as well.
int runDxfout(const std::string &drawing, const C_string &target);

// The DXF file of a save in the DXF output mode, the DXF copy of a save and of the DXF batch:
// target becomes dxfExportPath. Answers 0, or messageDxfNotWritten (the DXF file's name and the
// converter's) when the temporary file or the converter failed.
int writeDxfFile(const C_string &target);

// The statuses of "dxfin", and of "datatrans" reading DXF, for a drawing written from a file that
// ends before its end mark, for one written without what lies beyond a bound of the translation
// (blocks nested too deep, too many elements), and for one written without the elements the
// program cannot make (a circle without radius, a text without height).
inline constexpr int dxfReadInPart = 5;
inline constexpr int dxfBeyondBounds = 6;
inline constexpr int dxfElementsLeftOut = 7;

// Tells the user, naming the DXF file, why a converter's status says the drawing was read in
// part; answers whether it was.
bool tellDxfReadInPart(int status, const C_string &source);

// Installs the writers of the DXF output mode, of the title block (mode 7: the outside program
// "kopfout" on the drawing written as for the DXF export) and of DXF through the translator
// (mode 10: "datatrans" or "dwgconv" on the translator file), each answering 1094 (the drawing's
// name with message 94) on a failure; the writer of the DXF copy; and the converter "dxfin"
// that reads DXF files (the program "dxfin", installed beside this program, turns the DXF file
// into a drawing file).
void registerDxfConverters();
