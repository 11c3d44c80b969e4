/*
 * Answers the options common to the programs before their own work starts, and words their error
 * messages. A result of -1 lets the program run; 0 or more is its exit status. Usage that was
 * asked for goes to standard output, usage after an error to standard error.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool isOption(std::string_view word)
{
    return word.size() > 1 && word[0] == '-';
}

namespace {

// The status of a command line that names an option the program does not know.
constexpr int unknownOptionStatus = 2;

// The first argument that has the form of an option and is none of those taken; null when there
// is none.
const char *unknownOption(int argc, char **argv, std::initializer_list<std::string_view> taken)
{
    // Words are compared whole, so "--out=x" does not match a taken "--out". The search starts at
    // 1 because argv[0] is the program.
    for (int i = 1; i < argc; ++i)
        if (isOption(argv[i]) && std::find(taken.begin(), taken.end(), argv[i]) == taken.end())
            return argv[i];
    return nullptr;
}

} // namespace

int showUsage(const C_usage &usage)
{
    std::fputs(usage.text, stdout);
    // Output is buffered, so a full disk may only show when it is flushed.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int showVersion(const C_usage &usage)
{
    std::printf("%s (Tolvix) %s\n", usage.program, TOLVIX_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int answerHelpOrVersion(const C_usage &usage, int argc, char **argv)
{
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (first == helpOption)
        return showUsage(usage);
    if (first == versionOption)
        return showVersion(usage);
    return -1;
}

int answerOptions(const C_usage &usage, int argc, char **argv,
                  std::initializer_list<std::string_view> taken)
{
    // Only the first argument can ask for help: "prog file --help" is refused with status 2 unless
    // "--help" is among those taken.
    if (const int answered = answerHelpOrVersion(usage, argc, argv); answered >= 0)
        return answered;
    if (const char *option = unknownOption(argc, argv, taken))
        return refuseOption(usage, option);
    return -1;
}

int refuseOption(const C_usage &usage, const char *option)
{
    std::fprintf(stderr, "%s: unknown option '%s'\n", usage.program, option);
    printUsageError(usage);
    return unknownOptionStatus;
}

void printUsageError(const C_usage &usage)
{
    std::fputs(usage.text, stderr);
}

// errno must still be that of the failed write, so call this before anything that may change it.
void printNotWritten(const char *program, const char *target)
{
    std::fprintf(stderr, "%s: cannot write %s: %s; an earlier file of the name is kept\n", program,
                 target, std::strerror(errno));
}
