#pragma once

// The IGES export of a drawing: the curves of a drawing file written for the IGES export (its
// hatches and the dimensions of many parts already broken into lines, arcs and texts) become
// IGES entities in millimetres, written with OpenCASCADE:
//
//   lines         line (110)                 full circles and arcs   circular arc (100)
//   ellipses      conic arc (104)            splines   rational B-spline curve (126), cubic,
//   named points  point (116)                          one Bezier piece a segment
//   groups        their members              dimensions   the lines and arcs they draw
//
// Texts are left out: they are no curves. Construction lines and the other auxiliary elements
// but the named points are left out too. Elements whose numbers are not finite are skipped.
// Each entity keeps the element's layer, colour and line type (iges_looks.h).

class C_group;

// What the export answers. A drawing without a curve or point, one of texts alone, gives an IGES
// file without entities: writtenEmpty.
enum class T_iges_export_result
{
    written = 0,
    drawingUnreadable = 1,
    igesNotWritten = 2,
    writtenEmpty = 4,
};

// Writes the curves of the group, a drawing read for the export, as IGES to target. The file is
// written beside the target and replaces it only when whole, so a failure keeps an earlier file
// of the name; errno then says why.
T_iges_export_result writeIgesFile(const C_group &root, const char *target);

// Reads the drawing file into a drawing of its own and writes its curves as IGES to target. The
// current drawing of the process stays as it was.
T_iges_export_result convertDrawingToIges(const char *drawingFile, const char *target);
