#pragma once

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <vector>

// The lines of a DXF file as dxflib reads them.
struct C_dxf_lines : DL_CreationAdapter
{
    std::vector<DL_LineData> lines;
    void addLine(const DL_LineData &data) override { lines.push_back(data); }
};
