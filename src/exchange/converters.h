#pragma once

#include "exchange/temporary_file.h"
#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <functional>

// The converters that turn files of other formats into drawing files for the loading and the
// import of drawings, by name ("dxfin", "igesin", "morvalin", "stones", "kopfin"); a converter
// that is not registered is not available in this build.

// A converter turns the file source into a drawing file target: 0 when it did, else its status.
using T_converter = std::function<int(const C_string &source, const C_string &target)>;
// What a converter answers when its program is not installed.
inline constexpr int converterNotInstalled = 127;

// The converter that reads files of the output mode into drawing files: DXF (2), IGES (3), 3D
// views (5), solids (6), title blocks (7) and the developed sheet-metal blank, a DXF file (8);
// null for the modes of drawing files and those of the translator.
const char *converterOfMode(T_output_mode outputMode);

// Null removes the converter of the name.
void registerConverter(const char *name, T_converter converter);
bool hasConverter(const char *name);
// Runs the registered converter of the name: its status.
int runConverter(const char *name, const C_string &source, const C_string &target);

// The temporary file a converter of the name writes its drawing file into: the 3D views and
// solids go to "/tmp", which the programs of the 3D side share; the others to the user folder.
const char *convertedFilePattern(const char *converter);

// Converts the source with the converter of the name into the temporary file: true when the
// converter answered 0. A converter this build lacks or whose program is not installed says so
// (its name and message 49).
bool convertToDrawingFile(const char *name, const C_string &source,
                          const C_temporary_file &converted);
