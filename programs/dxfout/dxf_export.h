#pragma once

// The DXF export of a drawing: the elements of a drawing file written for the DXF export (its
// pattern hatches, position numbers and the dimensions of many parts already broken into groups
// of lines, arcs and texts) become DXF entities of release 2000, written with dxflib:
//
//   lines       LINE               full circles   CIRCLE         texts   one TEXT a line
//   arcs        ARC                ellipses       ELLIPSE        groups  their members
//   splines     SPLINE of degree 3, one Bezier piece a segment
//   hatches     HATCH over their boundary, one path a loop: the user's pattern with a pattern
//               line for each family at its distance and angle, a colour area and a filled
//               area SOLID in their fill colour
//   named points  POINT
//   dimensions  the lines, arcs and texts they draw
//   variable texts  the label they show, and their symbol
//   coordinate-table points  their label, leader and underline
//
// A slanted text takes the text style "Standard_n" that leans by n hundredths of a degree. A
// hidden element, which the drawing does not draw, is not written.
//
// Each entity lies on the DXF layer of its layer: the layer number, followed by "_" and the
// layer's name when it has one. Its colour is the colour index + 1 (the DXF colour numbers begin
// at 1), with the default screen colour as true colour; its line weight is that of its pen, and
// its line type is CONTINUOUS, DASHED, DASHDOT, DIVIDE or, for a library line type n, TOLVIX_n.

class C_group;
class C_layer_table;

// Writes the elements below the group as DXF to target, with the layers of the table. The DXF
// is written beside the target and replaces it only when whole, so a failure keeps an earlier
// file of the name. False when it cannot be written; errno then says why.
bool writeDxf(const C_group &root, const C_layer_table &layers, const char *target);

// What convertDrawingToDxf answers.
enum class T_dxf_result
{
    written = 0,
    drawingUnreadable = 1,
    dxfNotWritten = 2,
};

// Reads the drawing file into a drawing of its own and writes it as DXF to target. The current
// drawing of the process stays as it was.
T_dxf_result convertDrawingToDxf(const char *drawingFile, const char *target);
