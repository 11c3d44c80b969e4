#pragma once

#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <string>
#include <vector>

// What the exports through the converter programs installed beside this program ("dxfout",
// "dxfin", "igesout", "igesin") share.

// The path as the converters get it: they run in the installation folder, so a relative path
// would name another file there.
std::string fullPath(const C_string &path);

// Runs the converter program in the installation folder and comes back to the working folder:
// its exit status; a program that cannot be started fails as well.
int runInInstallationFolder(const char *program, const std::vector<std::string> &arguments);

// Writes the current drawing in the output mode into the file at path, for a converter to read.
// The drawing itself is not saved by that, so it keeps its changed state for the question before
// it is closed and for the autosave. False when nothing was written.
bool writeExportFile(const std::string &path, T_output_mode outputMode);
