// datatrans: the translator of the drawing import. "datatrans -dxfin -plus
// SOURCE PROGRAM [OPTIONS]" writes the aql import program of the DXF file
// SOURCE to PROGRAM; status 0 when it did, 1 when the source could not be read
// or translated or the program not written, 2 for a translation this build does
// not have (writing DWG, IGES) or a wrong command line.

#include "dxf_translation.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::optional<std::string> readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const char *path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "-dwgout") {
        std::cerr << "datatrans: DWG is not available here: this build has no DWG library, "
                     "nothing was written\n";
        return 2;
    }
    if (argc < 5 || (mode != "-dxfin" && mode != "-dwgin")) {
        std::cerr << "datatrans: only \"-dxfin|-dwgin -plus SOURCE PROGRAM\" is available\n";
        return 2;
    }
    const std::optional<std::string> source = readFile(argv[3]);
    if (!source) {
        std::cerr << "datatrans: cannot read " << argv[3] << "\n";
        return 1;
    }
    const std::optional<std::string> program = translateDxf(*source);
    if (!program) {
        std::cerr << "datatrans: " << argv[3]
                  << " is not a readable DXF drawing (this build reads no DWG)\n";
        return 1;
    }
    if (!writeFile(argv[4], *program)) {
        std::cerr << "datatrans: cannot write " << argv[4] << "\n";
        return 1;
    }
    return 0;
}
