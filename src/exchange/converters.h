#pragma once

#include "foundation/strings.h"

#include <functional>

// The converters that turn files of other formats into drawing files for the loading of
// drawings, by name ("dxfin", "igesin", "morvalin", "stones", "kopfin"); a converter
// that is not registered is not available in this build.

// A converter turns the file source into a drawing file target: 0 when it did, else its status.
using T_converter = std::function<int(const C_string &source, const C_string &target)>;
// Null removes the converter of the name.
void registerConverter(const char *name, T_converter converter);
bool hasConverter(const char *name);
// Runs the registered converter of the name: its status.
int runConverter(const char *name, const C_string &source, const C_string &target);
