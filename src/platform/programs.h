#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

// Starting external programs. The program is found along PATH; every entry of an argument list is
// passed as one argument, unchanged: no shell ever sees it. Nothing is printed on failure.

// Waits for the child process to end: its exit code, or -1 when it did not exit normally.
int waitForExit(pid_t child);

// Starts arguments[0] with the whole list as its argument vector (arguments[0] included).
// Mode 0 waits: the exit code, or -1 when the program cannot be started or did not exit normally.
// Mode 1 returns at once: the process id, or -1 when the program cannot be started.
int spawnProgram(const std::vector<std::string> &arguments, int mode);

// The program followed by the arguments, started as spawnProgram does with mode 0 / mode 1.
int runProgramWait(const char *program, const std::vector<std::string> &arguments = {});
int runProgramNoWait(const char *program, const std::vector<std::string> &arguments = {});

// A program that was waited for: its exit code as runProgramWait gives it, and the beginning of
// what it wrote on standard error.
struct C_program_run
{
    int exitCode = -1;
    std::string errors;
};
// What of a program's standard error is kept: enough for its reasons, never its whole output.
inline constexpr std::size_t programErrorsKept = 4096;
// Starts the program with the arguments as runProgramWait does and waits for it. What it writes on
// standard error is collected instead of reaching this process's standard error: the first
// programErrorsKept bytes are kept, the rest is read and dropped, so the program never waits on
// a full pipe. Exit code -1, nothing collected, when it cannot be started.
C_program_run runProgramCollectingErrors(const char *program,
                                         const std::vector<std::string> &arguments = {});

// A command line given to the shell (/bin/sh -c), waiting for it to end: its exit code, or -1
// when the shell cannot be started or the command did not exit normally. Every outside text in
// the line must be quoted with shellQuoted.
int runCommandLine(const std::string &line);
// The text as one shell word: in single quotes, each single quote in it written '\''; nothing in
// it is expanded or run by the shell.
std::string shellQuoted(const std::string &text);

// Whether a program of the name lies in one of the folders of the search path (PATH).
bool isOnSearchPath(const char *program);

// Puts the folder of the running program at the end of the search path (PATH), so that the
// programs installed beside it are started by name.
void searchProgramsBesideThisOne();

// Runs the list inside a terminal window (xterm), waiting or not; the result of spawnProgram.
int runInTerminal(const std::vector<std::string> &arguments, bool wait);

// For the converters the program starts: should an input send one into a loop, the system ends
// it after this much processor time, and the program that started it learns of the failure.
inline constexpr unsigned converterSeconds = 600;
// Asks the system to end this process once it has used the seconds of processor time.
void limitProcessorTime(unsigned seconds);

// The name of this machine; empty when the system does not tell it.
std::string hostName();
// True while a process with this id runs on this machine (also one of another user).
bool isProcessRunning(long pid);
