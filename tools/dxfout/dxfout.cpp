// dxfout DRAWING TARGET [-LANGUAGE] [-sw]: writes the drawing file DRAWING, written by the
// program for the DXF export or saved as a drawing, as the DXF file TARGET. The language letter and "-sw" are taken
// and have no effect. Exit status 0 when the DXF was written, 1 when the drawing cannot be read,
// 2 when the DXF cannot be written, 3 for a wrong command line. The converter ends itself after a
// bound of processor time.

#include "dxf_export.h"
#include "platform/programs.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: dxfout <drawing> <target.dxf> [-<language>] [-sw]\n");
        return 3;
    }
    limitProcessorTime(converterSeconds);
    // Reading the settings makes the user folder the working folder: the paths are taken first.
    const std::string source = std::filesystem::absolute(argv[1]).string();
    const std::string target = std::filesystem::absolute(argv[2]).string();
    switch (convertDrawingToDxf(source.c_str(), target.c_str())) {
    case T_dxf_result::written:
        return 0;
    case T_dxf_result::drawingUnreadable:
        std::fprintf(stderr, "dxfout: cannot read the drawing %s\n", argv[1]);
        return 1;
    default:
        std::fprintf(stderr, "dxfout: cannot write %s\n", argv[2]);
        return 2;
    }
}
