#include "blank_dxf.h"

#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <string>

namespace {

const char *const bendLayer = "BIEGELINIEN";

void writeTables(DL_Dxf &dxf, DL_WriterA &writer)
{
    writer.sectionTables();
    dxf.writeVPort(writer);
    writer.tableLinetypes(4);
    dxf.writeLinetype(writer, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(writer, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    double dashes[] = {4.0, -3.0};
    dxf.writeLinetype(writer, DL_LinetypeData("DASHED", "__ __ __", 0, 2, 7.0, dashes));
    writer.tableEnd();
    writer.tableLayers(2);
    dxf.writeLayer(writer, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    dxf.writeLayer(writer, DL_LayerData(bendLayer, 0), DL_Attributes("", 1, 0, "DASHED", 1.0));
    writer.tableEnd();
    dxf.writeBlockRecord(writer);
    writer.tableEnd();
    writer.sectionEnd();
}

void writeEntities(DL_Dxf &dxf, DL_WriterA &writer, const C_flat_blank &blank)
{
    const double l = blank.length;
    const double b = blank.width;
    const DL_Attributes outline("0", 256, -1, "BYLAYER", 1.0);
    const DL_Attributes bend(bendLayer, 256, -1, "BYLAYER", 1.0);
    writer.sectionEntities();
    dxf.writeLine(writer, DL_LineData(0, 0, 0, l, 0, 0), outline);
    dxf.writeLine(writer, DL_LineData(l, 0, 0, l, b, 0), outline);
    dxf.writeLine(writer, DL_LineData(l, b, 0, 0, b, 0), outline);
    dxf.writeLine(writer, DL_LineData(0, b, 0, 0, 0, 0), outline);
    for (const double x : blank.bendLines)
        dxf.writeLine(writer, DL_LineData(x, 0, 0, x, b, 0), bend);
    writer.sectionEnd();
}

} // namespace

bool writeBlankDxf(const C_flat_blank &blank, const char *target)
{
    const std::string written = std::string(target) + ".neu";
    {
        DL_Dxf dxf;
        DL_WriterA writer(written.c_str(), DL_Codes::AC1015);
        if (writer.openFailed())
            return false;
        dxf.writeHeader(writer);
        writer.sectionEnd();
        writeTables(dxf, writer);
        writeEntities(dxf, writer, blank);
        writer.dxfEOF();
        writer.close();
    }
    if (std::rename(written.c_str(), target) != 0) {
        std::remove(written.c_str());
        return false;
    }
    return true;
}
