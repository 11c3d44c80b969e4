#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs a Python script after "import ezdxf" in the folder and gives back what it prints: ezdxf
// is another program's DXF writer and reader, Debian's python3-ezdxf of /usr/bin/python3.
inline std::string runEzdxf(const std::filesystem::path &folder, const std::string &script)
{
    const std::filesystem::path file = folder / "ezdxf_script.py";
    const std::filesystem::path output = folder / "ezdxf_script.out";
    std::ofstream(file) << "import ezdxf\n" << script;
    const std::string command =
        "/usr/bin/python3 '" + file.string() + "' > '" + output.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << script;
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What ezdxf finds in a DXF file: a line for each entity, its type, and of a hatch its pattern
// name, its paths by their edge counts and each pattern line's angle and distance square to the
// lines (the pattern data of a DXF hatch is scaled and turned already); then what its audit
// finds to repair in the hatches.
inline std::string ezdxfEntities(const std::filesystem::path &dxf)
{
    return runEzdxf(dxf.parent_path(), "import math\ndoc = ezdxf.readfile('" + dxf.string() +
                                           "')\n" + R"(
for e in doc.modelspace():
    if e.dxftype() != 'HATCH':
        print(e.dxftype())
        continue
    lines = []
    for line in e.pattern.lines if e.pattern else []:
        a = math.radians(line.angle)
        step = abs(line.offset[0] * math.sin(a) - line.offset[1] * math.cos(a))
        lines.append(' %g every %g' % (round(line.angle, 9), round(step, 9)))
    print('HATCH', e.dxf.pattern_name, 'paths', [len(p.edges) for p in e.paths], ''.join(lines))
auditor = doc.audit()
found = [f for f in auditor.fixes + auditor.errors if f.entity and f.entity.dxftype() == 'HATCH']
print('hatch repairs', len(found), *[f.message for f in found])
)");
}
