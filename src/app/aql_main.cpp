// tolvix-aql [--drawing IN.kvd] [--save OUT.kvd [--save-after-error]] [--restricted SCRATCH]
// PROGRAM [ARGUMENT...]:
// runs one aql program, a tool for developing and testing aql programs. The program's screen
// output goes to standard output and the interpreter's messages to standard error; the program's
// return code is the exit status (its low 8 bits: -1 gives 255, -2 a syntax error 254, -3 an
// unreadable program 253). The program's arguments are the program file and the arguments given.
//
// With --drawing or --save the program runs with the host functions against a drawing: the
// drawing file IN (else a new drawing) receives the elements the program makes and is saved to
// OUT, unless the program ended with an error (a negative return code: its drawing may be half
// made; --save-after-error saves it all the same) or OUT is a read-only file. A host function that refuses a call writes a warning with the program's line to standard
// error; the call gives no result, the program goes on and its return code stays as it is. With
// --restricted the program runs as an imported drawing's program does: no shell, no
// other programs, no libraries, and files written only inside the folder SCRATCH. A drawing that
// cannot be opened ends with status 3, one that cannot be saved (or is not, as said) with 4. Any other option before
// PROGRAM, and a command line without PROGRAM, end with the usage on standard error and status 2;
// the words after PROGRAM are the program's, whatever they are.

#include "aql/runner.h"
#include "aql_host/drawing_program.h"
#include "aql_host/host_state.h"
#include "database/drawing_file.h"
#include "dimension/legacy_reader.h"
#include "platform/command_line.h"
#include "settings/settings.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr C_usage usage = {
    "tolvix-aql",
    "Usage: tolvix-aql [--drawing IN.kvd] [--save OUT.kvd [--save-after-error]]\n"
    "                  [--restricted SCRATCH] PROGRAM [ARGUMENT...]\n"
    "       tolvix-aql --help|--version\n"
    "Runs the aql program PROGRAM with its arguments; its return code is the exit status.\n"
    "  --drawing IN.kvd      runs it on the drawing IN.kvd (else on a new drawing)\n"
    "  --save OUT.kvd        saves the drawing to OUT.kvd afterwards, unless the program\n"
    "                        ended with an error or OUT.kvd is read-only\n"
    "  --save-after-error    saves it also after an error, half made as it may be\n"
    "  --restricted SCRATCH  runs it as an imported drawing's program: no shell, no other\n"
    "                        programs, files written only inside the folder SCRATCH\n"
    "  --help                prints this text and ends\n"
    "  --version             prints the version and ends\n"};

struct C_command_line
{
    bool withDrawing = false;
    std::string drawing;
    std::string save;
    bool saveAfterError = false;
    C_host_run_options options;
    int first = 1;   // the index of PROGRAM
};

// The options before PROGRAM; false for an option without its value. An unknown option is left
// at line.first.
bool readOptions(int argc, char **argv, C_command_line &line)
{
    while (line.first < argc) {
        const char *option = argv[line.first];
        if (std::strcmp(option, "--save-after-error") == 0) {
            line.saveAfterError = true;
            ++line.first;
            continue;
        }
        std::string *value = std::strcmp(option, "--drawing") == 0      ? &line.drawing
                             : std::strcmp(option, "--save") == 0       ? &line.save
                             : std::strcmp(option, "--restricted") == 0 ? &line.options.scratchFolder
                                                                        : nullptr;
        if (!value)
            return true;
        if (line.first + 1 >= argc)
            return false;
        *value = std::filesystem::absolute(argv[line.first + 1]).string();
        line.withDrawing = true;
        line.options.restricted = line.options.restricted || value == &line.options.scratchFolder;
        line.first += 2;
    }
    return true;
}

void printWarning(const C_host_report &report)
{
    std::fprintf(stderr, "*** %s --- line %d : warning %d: %s\n", report.file.c_str(), report.line,
                 report.number, report.text.c_str());
}

int runOnDrawing(C_command_line &line, int argc, char **argv)
{
    // The settings make the user folder the working folder; the program's files are named from
    // the folder it was started in.
    const std::filesystem::path startFolder = std::filesystem::current_path();
    settings();
    std::filesystem::current_path(startFolder);
    hostState().reportSink = printWarning;
    C_drawing_program run;
    run.program = argv[line.first];
    run.drawing = line.drawing.empty() ? nullptr : line.drawing.c_str();
    run.save = line.save.empty() ? nullptr : line.save.c_str();
    run.saveAfterError = line.saveAfterError;
    run.options = line.options;
    int code = 0;
    switch (runProgramOnDrawing(run, argc - line.first, argv + line.first, code)) {
    case drawingNotOpened:
        std::fprintf(stderr, "tolvix-aql: the drawing %s cannot be opened\n", run.drawing);
        return 3;
    case drawingNotSaved:
        std::fprintf(stderr, "tolvix-aql: the drawing cannot be saved to %s\n", run.save);
        return 4;
    case drawingReadOnly:
        std::fprintf(stderr, "tolvix-aql: %s is read-only; the drawing is not saved\n", run.save);
        return 4;
    case notSavedAfterError:
        std::fprintf(stderr,
                     "tolvix-aql: the program ended with an error; the drawing is not saved to %s "
                     "(--save-after-error saves it)\n",
                     run.save);
        return code & 0xff;
    default:
        return code & 0xff;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A save beyond the file-size limit (ulimit -f) fails with EFBIG and says so, instead of
    // ending the program and leaving its temporary behind.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const int answered = answerHelpOrVersion(usage, argc, argv); answered >= 0)
        return answered;
    C_command_line line;
    if (!readOptions(argc, argv, line) || line.first >= argc) {
        printUsageError(usage);
        return 2;
    }
    if (isOption(argv[line.first]))
        return refuseOption(usage, argv[line.first]);
    if (line.withDrawing) {
        // Drawings of the old binary format, read as the program reads them.
        setLegacyFileReader(readLegacyFile);
        return runOnDrawing(line, argc, argv);
    }
    aql_runner runner(argv[line.first]);
    int code = runner.interpreter().report.return_code;
    if (code == 0)
        code = runner.run_args(argc - line.first, argv + line.first);
    return code & 0xff;
}
