#pragma once

#include <memory>
#include <optional>
#include <vector>

class C_geometric;

// The IGES import: the curves and points of an IGES file become the elements of a drawing file,
// read with OpenCASCADE:
//
//   lines                          lines
//   circles and arcs in the plane  full circles and arcs
//   ellipses in the plane          ellipses and elliptic arcs
//   points                         named points
//   every other curve              a spline, its cubic Bezier pieces as Hermite segments (a
//                                  curve of higher degree or rational is approximated first)
//
// The drawing is the plane z = 0: a curve out of it is seen from above. Curves whose numbers
// are not finite are left out.

// What convertIgesToDrawing answers.
enum class T_iges_import_result
{
    written = 0,
    igesUnreadable = 1,
    drawingNotWritten = 2,
};

// The curves and points of the IGES file as elements, in the file's order, each on the layer,
// in the colour and line type of its entity (iges_looks.h); nothing when the file cannot be
// read.
std::optional<std::vector<std::unique_ptr<C_geometric>>> readIgesElements(const char *igesFile);

// Reads the IGES file into a new drawing of its own and saves that drawing in the native format
// at target. The current drawing of the process stays as it was.
T_iges_import_result convertIgesToDrawing(const char *igesFile, const char *target);
