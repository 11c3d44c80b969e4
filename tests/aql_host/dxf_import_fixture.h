#pragma once

#include "dxf_translation.h"
#include "host_fixture.h"
#include "support/drawing_files.h"
#include "support/ezdxf_script.h"

#include <optional>
#include <string>
#include <vector>

// Translates a DXF drawing and runs its program into the drawing, restricted, as the import
// does; the run ends without an error and without a report of a host function.
class DxfImportTest : public HostProgramTest
{
protected:
    void import(const std::string &dxf)
    {
        const std::optional<std::string> program = translateDxf(dxf);
        ASSERT_TRUE(program);
        C_host_run_options restricted;
        restricted.restricted = true;
        restricted.scratchFolder = (root / "scratch").string();
        EXPECT_EQ(run(*program, restricted), 0) << *program;
        EXPECT_EQ(errors(), std::vector<int>()) << *program;
        EXPECT_EQ(reports(), std::vector<int>()) << *program;
    }

    // The drawing in millimetres that another program's writer (ezdxf) makes of the Python
    // statements, which add to its model space msp.
    std::string foreignDxf(const std::string &statements) const
    {
        const std::filesystem::path dxf = root / "foreign.dxf";
        runEzdxf(root, "doc = ezdxf.new('R2010', setup=True, units=4)\n"
                       "msp = doc.modelspace()\n" +
                           statements + "\ndoc.saveas('" + dxf.string() + "')\n");
        return fileText(dxf);
    }
};
