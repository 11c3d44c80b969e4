// igesin SOURCE TARGET: writes the curves and points of the IGES file SOURCE as the drawing file
// TARGET. Exit status 0 when the drawing was written, 1 when the IGES file cannot be read, 2 when
// the drawing cannot be written, 3 for a wrong command line.

#include "iges_import.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

namespace {

// The conversion is OpenCASCADE's: should a file send it into a loop all the same, the system
// ends the converter after this much processor time, and the program that started it learns of
// the failure.
constexpr rlim_t maxSeconds = 600;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: igesin <source.igs> <drawing>\n");
        return 3;
    }
    const rlimit cpu{maxSeconds, maxSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    // Reading the settings makes the user folder the working folder: the paths are taken first.
    const std::string source = std::filesystem::absolute(argv[1]).string();
    const std::string target = std::filesystem::absolute(argv[2]).string();
    switch (convertIgesToDrawing(source.c_str(), target.c_str())) {
    case T_iges_import_result::written:
        return 0;
    case T_iges_import_result::igesUnreadable:
        std::fprintf(stderr, "igesin: cannot read the IGES file %s\n", argv[1]);
        return 1;
    default:
        std::fprintf(stderr, "igesin: cannot write the drawing %s\n", argv[2]);
        return 2;
    }
}
