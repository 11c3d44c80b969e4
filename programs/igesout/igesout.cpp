// igesout DRAWING TARGET: writes the drawing file DRAWING, written by the program for the IGES
// export, as the IGES file TARGET. Exit status 0 when the IGES file was written, 1 when the
// drawing cannot be read, 2 when the IGES file cannot be written, 3 for a wrong command line, 4
// when the IGES file was written without entities, as the drawing holds no curve or point. An
// option ends it with the usage on standard error and status 2.

#include "iges_export.h"
#include "platform/command_line.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr C_usage usage = {
    "igesout",
    "Usage: igesout DRAWING TARGET.igs\n"
    "       igesout --help|--version\n"
    "Writes the drawing file DRAWING, written by tolvix for the IGES export, as the IGES file\n"
    "TARGET.igs. Exit status 0 when it was written, 1 when the drawing cannot be read, 2 when the\n"
    "IGES file cannot be written, 3 for a wrong command line, 4 when the drawing holds no curve\n"
    "or point and the IGES file none.\n"};

} // namespace

int main(int argc, char **argv)
{
    // A write beyond the file-size limit (ulimit -f) fails with EFBIG and says so, instead of
    // ending the converter without a word and leaving its files behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const int answered = answerOptions(usage, argc, argv); answered >= 0)
        return answered;
    if (argc != 3) {
        printUsageError(usage);
        return 3;
    }
    // Reading the settings makes the user folder the working folder: the paths are taken first.
    const std::string source = std::filesystem::absolute(argv[1]).string();
    const std::string target = std::filesystem::absolute(argv[2]).string();
    switch (convertDrawingToIges(source.c_str(), target.c_str())) {
    case T_iges_export_result::written:
        return 0;
    case T_iges_export_result::writtenEmpty:
        std::fprintf(stderr,
                     "igesout: nothing to export: the drawing holds no curve or point (texts are "
                     "not written); %s holds no entity\n",
                     argv[2]);
        return 4;
    case T_iges_export_result::drawingUnreadable:
        std::fprintf(stderr, "igesout: cannot read the drawing %s\n", argv[1]);
        return 1;
    default:
        printNotWritten("igesout", argv[2]);
        return 2;
    }
}
