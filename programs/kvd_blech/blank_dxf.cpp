/*
 * Turns a drawing's outline and bend lines into DXF text through dxflib. One writer passes through
 * header, tables, entities and end mark in that order, since each call appends to the same stream.
 * The layers defined in the tables carry colour, line weight and line type, and the entities refer
 * to them by name. The text goes to a neighbouring file first, which takes the target's name at
 * the end.
 */
#include "blank_dxf.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Shared by the layer table and the bend entities, which must agree on the name.
const char *const bendLayer = "BIEGELINIEN";

void writeTables(DL_Dxf &dxf, DL_WriterA &writer)
{
    writer.sectionTables();
    dxf.writeVPort(writer);
    // The announced count matches the line types that follow; a further one has to raise it.
    writer.tableLinetypes(4);
    dxf.writeLinetype(writer, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    // A positive entry is a dash, a negative one a gap; 7.0 below is their total, 4 + 3.
    double dashes[] = {4.0, -3.0};
    dxf.writeLinetype(writer, DL_LinetypeData("DASHED", "__ __ __", 0, 2, 7.0, dashes));
    writer.tableEnd();
    writer.tableLayers(2);
    // The outline in the wide line of ISO 128 (0.35 mm), the bend lines in the narrow one
    // (0.18 mm): a reader takes the layers' line weights, not the pen its colour would give.
    dxf.writeLayer(writer, DL_LayerData("0", 0), DL_Attributes("", 7, 35, "CONTINUOUS", 1.0));
    dxf.writeLayer(writer, DL_LayerData(bendLayer, 0), DL_Attributes("", 1, 18, "DASHED", 1.0));
    writer.tableEnd();
    dxf.writeBlockRecord(writer);
    writer.tableEnd();
    writer.sectionEnd();
}

void writePiece(DL_Dxf &dxf, DL_WriterA &writer, const C_blank_piece &piece,
                const DL_Attributes &attributes)
{
    if (piece.kind == C_blank_piece::T_kind::line) {
        dxf.writeLine(writer,
                      DL_LineData(piece.start.x, piece.start.y, 0, piece.end.x, piece.end.y, 0),
                      attributes);
        return;
    }
    // A DXF arc runs counter-clockwise from its first angle to its second, in degrees.
    const bool clockwise = piece.kind == C_blank_piece::T_kind::clockwiseArc;
    // A clockwise arc swaps its ends: from 90 to 0 degrees it is written as 0 to 90, the same
    // curve.
    const C_blank_point &from = clockwise ? piece.end : piece.start;
    const C_blank_point &to = clockwise ? piece.start : piece.end;
    const auto degrees = [&](const C_blank_point &p) {
        return std::atan2(p.y - piece.centre.y, p.x - piece.centre.x) * 180.0 / std::numbers::pi;
    };
    const double radius =
        std::hypot(piece.start.x - piece.centre.x, piece.start.y - piece.centre.y);
    dxf.writeArc(writer,
                 DL_ArcData(piece.centre.x, piece.centre.y, 0, radius, degrees(from), degrees(to)),
                 attributes);
}

void writeEntities(DL_Dxf &dxf, DL_WriterA &writer, const C_blank_drawing &drawing)
{
    // Colour 256 and weight -1 both mean "by layer".
    const DL_Attributes outline("0", 256, -1, "BYLAYER", 1.0);
    const DL_Attributes bend(bendLayer, 256, -1, "BYLAYER", 1.0);
    writer.sectionEntities();
    for (const C_blank_piece &piece : drawing.outline)
        writePiece(dxf, writer, piece, outline);
    for (const C_blank_piece &piece : drawing.bendLines)
        writePiece(dxf, writer, piece, bend);
    writer.sectionEnd();
}

} // namespace

bool writeBlankDxf(const C_blank_drawing &drawing, const char *target)
{
    const std::string written = std::string(target) + ".neu";
    {
        // The scope ends the writer's use of the file before it is renamed.
        DL_Dxf dxf;
        DL_WriterA writer(written.c_str(), DL_Codes::AC1015);
        if (writer.openFailed())
            return false;
        dxf.writeHeader(writer);
        writer.sectionEnd();
        writeTables(dxf, writer);
        writeEntities(dxf, writer, drawing);
        writer.dxfEOF();
        writer.close();
    }
    if (std::rename(written.c_str(), target) != 0) {
        std::remove(written.c_str());
        return false;
    }
    return true;
}
