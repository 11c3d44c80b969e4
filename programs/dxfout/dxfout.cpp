// dxfout DRAWING TARGET [-LANGUAGE] [-sw]: writes the drawing file DRAWING, written by the
// program for the DXF export or saved as a drawing (also one of the old binary format), as the
// DXF file TARGET. The language letter and "-sw" are taken and have no effect. Exit status 0 when
// the DXF was written, 1 when the drawing cannot be read, 2 when the DXF cannot be written, 3 for
// a wrong command line. Any other option ends it with the usage on standard error and status 2.
// The converter ends itself after a bound of processor time.

#include "database/drawing_file.h"
#include "dimension/legacy_reader.h"
#include "dxf_export.h"
#include "platform/command_line.h"
#include "platform/programs.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr C_usage usage = {
    "dxfout",
    "Usage: dxfout DRAWING TARGET.dxf [-LANGUAGE] [-sw]\n"
    "       dxfout --help|--version\n"
    "Writes the drawing file DRAWING as the DXF file TARGET.dxf. The language and -sw are taken\n"
    "and have no effect. Exit status 0 when it was written, 1 when the drawing cannot be read, 2\n"
    "when the DXF file cannot be written, 3 for a wrong command line.\n"};

// The word after the paths is "-" and the language, whatever language the program names.
constexpr int languageWord = 3;

// The first option the converter does not take; null when there is none.
const char *unknownDxfoutOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (i != languageWord && isOption(argv[i]) &&
            (i < languageWord || std::strcmp(argv[i], "-sw") != 0))
            return argv[i];
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // A write beyond the file-size limit (ulimit -f) fails with EFBIG and says so, instead of
    // ending the converter without a word and leaving its files behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const int answered = answerHelpOrVersion(usage, argc, argv); answered >= 0)
        return answered;
    if (const char *option = unknownDxfoutOption(argc, argv))
        return refuseOption(usage, option);
    if (argc < 3 || argc > 5) {
        printUsageError(usage);
        return 3;
    }
    limitProcessorTime(converterSeconds);
    // Drawings of the old binary format, read as the program reads them.
    setLegacyFileReader(readLegacyFile);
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
        printNotWritten("dxfout", argv[2]);
        return 2;
    }
}
