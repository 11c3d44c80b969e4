// igesin SOURCE TARGET: writes the curves and points of the IGES file SOURCE as the drawing file
// TARGET. Exit status 0 when the drawing was written, 1 when the IGES file cannot be read, 2 when
// the drawing cannot be written, 3 for a wrong command line. An option ends it with the usage on
// standard error and status 2.

#include "iges_import.h"
#include "platform/command_line.h"
#include "platform/programs.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr C_usage usage = {
    "igesin",
    "Usage: igesin SOURCE.igs DRAWING\n"
    "       igesin --help|--version\n"
    "Writes the curves and points of the IGES file SOURCE.igs as the drawing file DRAWING. Exit\n"
    "status 0 when it was written, 1 when the IGES file cannot be read, 2 when the drawing cannot\n"
    "be written, 3 for a wrong command line.\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = answerOptions(usage, argc, argv); answered >= 0)
        return answered;
    if (argc != 3) {
        printUsageError(usage);
        return 3;
    }
    // The conversion is OpenCASCADE's, which might loop on a file all the same.
    limitProcessorTime(converterSeconds);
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
