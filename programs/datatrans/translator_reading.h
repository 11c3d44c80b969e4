#pragma once

#include <string_view>

class C_group;
class C_layer_table;

// Reads the translator file that the program writes for the data translators back into
// elements, for the way out to DXF: the lines, arcs, circles, elliptic arcs, ellipses and texts
// it holds, with their layers, colour numbers and line types, and the names of the layers. What
// the file says of them is all there is:
//
//   - a record's colour number is its pen; the element takes it as its pen and as its colour
//     number (colour index + 1), the way the pen colours draw;
//   - a text keeps its lines, height, angle, the corner of its box, its character pitch and
//     (with several lines) its line pitch; it stands left-aligned and upright in the program's
//     default character spacing, as the file has no alignment, slant or font of its own;
//   - groups, filled areas and hatch lines are left out: their members come as records of their
//     own, and the pieces of a filled area's outline are marked deleted.
//
// The file comes from outside the translator: a record with a number that is not finite or lies
// beyond 1e12, a layer outside 0..254 or a text line count the record does not hold is left out,
// and the work is one pass over the bytes.

// Appends the elements to the group, a dimension as the lines, arcs and texts it shows, and names
// the layers of the table. False when the bytes do
// not begin as a translator file.
bool readTranslatorFile(std::string_view file, C_group &group, C_layer_table &layers);
