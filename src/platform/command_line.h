#pragma once

#include <initializer_list>
#include <string_view>

// What every program of the installation answers on its command line, the same way: "--help" as
// the first argument prints the program's usage to standard output and "--version" its name and
// version, and the program ends with status 0; an option the program does not know prints the
// usage to standard error and ends it with status 2.

struct C_usage
{
    // The program's name, as it is started.
    const char *program;
    // What it takes, from "Usage: " on, each line ended by a newline.
    const char *text;
};

inline constexpr char helpOption[] = "--help";
inline constexpr char versionOption[] = "--version";

// Whether the word has the form of an option: a '-' and more ("-" alone is a file name).
bool isOption(std::string_view word);

// The usage on standard output; answers the exit status: 0, or 1 when it cannot be written.
int showUsage(const C_usage &usage);
// "<program> (Tolvix) <version>" on standard output; answers as showUsage.
int showVersion(const C_usage &usage);
// The usage or the version when the first argument asks for it, with the exit status; -1 when it
// does not, and the program runs.
int answerHelpOrVersion(const C_usage &usage, int argc, char **argv);

// For a program whose options may stand anywhere: answerHelpOrVersion, else the refusal of the
// first unknown option; -1 when there is none, and the program runs.
int answerOptions(const C_usage &usage, int argc, char **argv,
                  std::initializer_list<std::string_view> taken = {});

// Says on standard error that the option is unknown, followed by the usage; answers 2.
int refuseOption(const C_usage &usage, const char *option);

// The usage on standard error, for a command line the program cannot run.
void printUsageError(const C_usage &usage);

// For a converter whose output was not written: "<program>: cannot write <target>: " and the
// system's reason (errno) on standard error, and that an earlier file of the name stays.
void printNotWritten(const char *program, const char *target);
