#pragma once

#include "database/address_map.h"
#include "database/geometric.h"
#include "foundation/geometry_records.h"
#include "foundation/streams.h"
#include "settings/settings.h"
#include "support/output_modes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// What the element writes in the output mode, on a fresh file at the path under one save
// numbering.
inline std::string writtenRecord(C_geometric &element, T_output_mode outputMode,
                                 const std::string &path)
{
    settings().setOutputMode(outputMode);
    {
        C_save_ids_scope ids;
        int status = -1;
        C_outstream out(path.c_str(), status);
        EXPECT_EQ(status, 0);
        element.store(out);
    }
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The attributes the record tests give their elements.
inline const C_attributes sampleAttributes{4, 2, 7, 12, 0.5};

// An arc record with its flags and its second point.
inline C_arc_geometry arcRecord(C_point cp, double rad, double start, double span, uint8_t flags = 0,
                                C_point second = {})
{
    C_arc_geometry g(cp, rad, start, span);
    g.flags = flags;
    g.markPoint = second;
    return g;
}
