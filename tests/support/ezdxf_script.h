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
