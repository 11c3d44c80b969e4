#pragma once

#include "foundation/strings.h"

#include <functional>

// The converters that turn files of other formats into drawing files for the loading and the
// import of drawings, by name ("dxfin", "igesin", "morvalin", "stones", "kopfin"); a converter
// that is not registered is not available in this build.

// A converter turns the file source into a drawing file target: 0 when it did, else its status.
using T_converter = std::function<int(const C_string &source, const C_string &target)>;
// What a converter answers when its program is not installed.
inline constexpr int converterNotInstalled = 127;

// The converter that reads files of the output mode into drawing files: DXF (2), IGES (3), 3D
// views (5), solids (6) and title blocks (7, 8); null for the modes of drawing files and those
// of the translator.
const char *converterOfMode(int outputMode);

// Null removes the converter of the name.
void registerConverter(const char *name, T_converter converter);
bool hasConverter(const char *name);
// Runs the registered converter of the name: its status.
int runConverter(const char *name, const C_string &source, const C_string &target);

// A file in the user folder for the time of a load or import: a new empty file named from the
// pattern ("~conv-XXXXXX"), which goes with the object. The path is empty when the file cannot
// be made.
class C_temporary_file
{
public:
    explicit C_temporary_file(const char *pattern);
    ~C_temporary_file();
    C_temporary_file(const C_temporary_file &) = delete;
    C_temporary_file &operator=(const C_temporary_file &) = delete;

    C_string path;
};

// Converts the source with the converter of the name into the temporary file: true when the
// converter answered 0. A converter this build lacks or whose program is not installed says so
// (its name and message 49).
bool convertToDrawingFile(const char *name, const C_string &source,
                          const C_temporary_file &converted);
