#pragma once

// The IGES converters, installed beside this program: for the save in the IGES output mode (3)
// the drawing is written into a temporary drawing file in that mode, and "igesout" turns it into
// the IGES file; for the loading and the import of IGES files "igesin" turns the IGES file into a
// drawing file.

// Installs the writer of the IGES output mode (a failure answers 1094, the drawing's name with
// message 94) and the converter "igesin".
void registerIgesConverters();
