#pragma once

// The IGES converters, installed beside this program: for the save in the IGES output mode (3)
// the drawing is written into a temporary drawing file in that mode, and "igesout" turns it into
// the IGES file; in the IGES translator mode (11) the translator file goes to "dwgconv"; for the
// loading and the import of IGES files "igesin" turns the IGES file into a drawing file.

// Installs the writers of the two IGES output modes and the converter "igesin". A failure of
// igesout answers 6058, the IGES file's name (dxfExportPath) with message 58, which names the
// converter; one of the translator answers 1094, the drawing's name with message 94. An IGES
// file written without entities, as the drawing holds no curve or point, is said with its name.
void registerIgesConverters();
