#pragma once

#include "database/address_map.h"
#include "database/geometric.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// What the element writes in the output mode, on a fresh file at the path under one save
// numbering.
inline std::string writtenRecord(C_geometric &element, int outputMode, const std::string &path)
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
