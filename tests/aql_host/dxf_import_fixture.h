#pragma once

#include "dxf_import.h"
#include "host_fixture.h"
#include "support/drawing_files.h"
#include "support/ezdxf_script.h"

#include <optional>
#include <string>
#include <vector>

// Makes a DXF drawing's elements in the drawing as the import (dxfin) does, the calls of its
// import program made at once; no host function reports anything.
class DxfImportTest : public HostProgramTest
{
protected:
    void import(const std::string &dxf)
    {
        EXPECT_NE(importDxf(dxf, *database->getRootGroup()), T_dxf_translation::notDxf);
        EXPECT_EQ(reports(), std::vector<int>());
    }

    // The drawing in millimetres that another program's writer (ezdxf) makes of the Python
    // statements, which add to its model space msp, in the version; its dimension styles show
    // millimetres (ezdxf's own show a drawing's metres in centimetres).
    std::string foreignDxf(const std::string &statements, const std::string &version = "R2010") const
    {
        const std::filesystem::path dxf = root / "foreign.dxf";
        runEzdxf(root, "doc = ezdxf.new('" + version + "', setup=True, units=4)\n"
                       "for style in doc.dimstyles:\n"
                       "    style.dxf.dimlfac = 1\n"
                       "msp = doc.modelspace()\n" +
                           statements + "\ndoc.saveas('" + dxf.string() + "')\n");
        return fileText(dxf);
    }
};
