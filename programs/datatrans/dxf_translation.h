#pragma once

#include "import_program.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Turns a DXF drawing into an aql import program: one host-function call for
// each layer change and each line, arc, circle, ellipse, spline, polyline
// segment and text, with the blocks of inserts expanded into their placed
// copies and the visible values of their attributes as texts. Colours keep their
// index numbers; the layers keep their names. Texts and layer names arrive in
// Windows-1252, those of UTF-8 files (AC1021 and later) converted. A
// drawing from outside bounds the work: inserts nest at most maxInsertDepth
// deep, at most maxElements elements are written and at most maxVisits
// elements and inserts of blocks are looked at (blocks that insert each other
// would otherwise multiply the work without writing anything), counts in the file never
// allocate beyond its size, and elements with coordinates that are not finite
// numbers are left out. A bound that stops the work makes the translation one in part.

inline constexpr int maxInsertDepth = 16;
inline constexpr long maxElements = 2000000;
inline constexpr long maxVisits = 4000000;

// How many elements a translation writes and looks at, at most.
struct C_dxf_bounds
{
    long elements = maxElements;
    long visits = maxVisits;
};

// The form of a DXF file: text, binary (which the reader does not read), or text that ends
// before its end mark, the group "0 EOF", so that only the part before the cut can be read.
enum class T_dxf_form { text, binary, cutShort };
T_dxf_form dxfForm(std::string_view dxf);

// The part of the plane that a DXF drawing's header says the drawing covers, from $EXTMIN to
// $EXTMAX, in millimetres; known only when it is a box of a drawing's size.
struct C_dxf_extent
{
    bool known = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The characters of a drawing's texts that the program's texts cannot hold, which stand as '?':
// each by its Unicode number, with how often it comes in the file's texts.
using T_missing_characters = std::map<char32_t, long>;

enum class T_dxf_translation
{
    notDxf,
    whole,
    // A bound stopped the work: the program holds the part of the drawing within it.
    inPart,
};

// Makes the import program's statements, the elements of the drawing as they come; a drawing
// that turns out not to be one the reader accepts may have made statements before. A binary DXF drawing is refused at once. The extent, the
// count of the elements left out because the program cannot make them and the characters its
// texts cannot hold are set when asked for.
T_dxf_translation translateDxf(std::string_view dxf, C_import_program &program,
                               const C_dxf_bounds &bounds = {}, C_dxf_extent *extent = nullptr,
                               long *leftOut = nullptr, T_missing_characters *missing = nullptr);

// The same, the program's text handed to the sink.
T_dxf_translation translateDxf(std::string_view dxf, const T_program_sink &sink,
                               const C_dxf_bounds &bounds = {}, C_dxf_extent *extent = nullptr,
                               long *leftOut = nullptr, T_missing_characters *missing = nullptr);

// The aql program; empty when the bytes are not a DXF drawing that the reader
// accepts, and at once for a binary DXF drawing. The extent and the count of the elements left
// out are set when asked for.
std::optional<std::string> translateDxf(std::string_view dxf, const C_dxf_bounds &bounds = {},
                                        C_dxf_extent *extent = nullptr, long *leftOut = nullptr);

// Tells the user, naming the DXF file, how many of its elements were left out because the
// program cannot make them (a circle or an arc without radius, a text without height,
// coordinates that are no usable numbers, objects whose groups say nothing it can draw); nothing
// when there were none.
void showLeftOutElements(const char *source, long count);

// Tells the user, naming the DXF file, how many characters of its texts stand as '?' because
// the program's texts cannot hold them, and which; nothing when there were none.
void showMissingCharacters(const char *source, const T_missing_characters &missing);
