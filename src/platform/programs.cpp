/*
 * Starts external programs with posix_spawnp and turns the way they end into an exit code. The
 * starting functions build one argument list and hand it to spawnProgram; only the run that
 * collects standard error spawns by itself, because it needs a pipe. A child nobody waits for goes
 * on a list that later starts clean up. PATH links the rest: searchProgramsBesideThisOne changes
 * it for this process, and starts by bare name and isOnSearchPath after that call see the new
 * value.
 */
#include "platform/programs.h"

#include <algorithm>
#include <cerrno>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// Programs started without waiting; collected once they have ended so that they do not stay
// behind as zombies.
std::vector<pid_t> unwaitedChildren;

void collectEndedChildren()
{
    // With WNOHANG the answer is 0 while the child still runs, so only those stay listed. The
    // process id of an ended child and -1 for one that can't be waited for both drop the entry.
    std::erase_if(unwaitedChildren, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

std::vector<std::string> withProgram(const char *program, const std::vector<std::string> &arguments)
{
    std::vector<std::string> list{program};
    list.insert(list.end(), arguments.begin(), arguments.end());
    return list;
}

// The argument vector of the list for the system: pointers into the list, ending with null.
std::vector<char *> argumentVector(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // The pointers refer to the strings of the list, so the list must outlive the vector and stay
    // unchanged until the spawn is done.
    argv.push_back(nullptr);
    return argv;
}

// Everything that comes through the descriptor until its writers close it; the first `kept`
// bytes of it are answered.
std::string readUntilClosed(int descriptor, std::size_t kept)
{
    std::string text;
    char block[4096];
    for (;;) {
        const ssize_t got = read(descriptor, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        // Once kept bytes are stored the room is 0 and nothing more is appended, yet reading goes
        // on so that the writer isn't blocked. With 4096 kept and 4000 stored, a read of 500 adds
        // 96.
        const std::size_t room = kept - text.size();
        text.append(block, std::min(room, static_cast<std::size_t>(got)));
    }
}

} // namespace

int waitForExit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) == -1) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int spawnProgram(const std::vector<std::string> &arguments, int mode)
{
    collectEndedChildren();
    if (arguments.empty())
        return -1;
    std::vector<char *> argv = argumentVector(arguments);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    if (mode == 0)
        return waitForExit(child);
    unwaitedChildren.push_back(child);
    return child;
}

int runProgramWait(const char *program, const std::vector<std::string> &arguments)
{
    return spawnProgram(withProgram(program, arguments), 0);
}

int runProgramNoWait(const char *program, const std::vector<std::string> &arguments)
{
    return spawnProgram(withProgram(program, arguments), 1);
}

C_program_run runProgramCollectingErrors(const char *program,
                                         const std::vector<std::string> &arguments)
{
    collectEndedChildren();
    C_program_run run;
    int ends[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy made by dup2 as its
    // standard error stays open.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    const std::vector<std::string> list = withProgram(program, arguments);
    std::vector<char *> argv = argumentVector(list);
    pid_t child = 0;
    const bool started =
        posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // This must come before the reading: while this process holds a write end itself, the pipe
    // never reports its end.
    close(ends[1]);
    if (started) {
        run.errors = readUntilClosed(ends[0], programErrorsKept);
        // Waiting follows the reading, since a program blocked on a full pipe would never exit.
        run.exitCode = waitForExit(child);
    }
    close(ends[0]);
    return run;
}

int runInTerminal(const std::vector<std::string> &arguments, bool wait)
{
    std::vector<std::string> list{"xterm", "-fn", "9x15", "-g", "=80x24-50-100", "-e"};
    list.insert(list.end(), arguments.begin(), arguments.end());
    return spawnProgram(list, wait ? 0 : 1);
}

std::string hostName()
{
    // One byte is held back from gethostname, so a name that fills the buffer still ends with a
    // null.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

bool isProcessRunning(long pid)
{
    // For kill, 0 and negative numbers mean process groups, and a larger value would change in the
    // cast to pid_t.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 only checks that the process exists; EPERM means it does but belongs to another
    // user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int runCommandLine(const std::string &line)
{
    return runProgramWait("/bin/sh", {"-c", line});
}

std::string shellQuoted(const std::string &text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

bool isOnSearchPath(const char *program)
{
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    std::error_code error;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() &&
            std::filesystem::exists(std::filesystem::path(folder) / program, error))
            return true;
    return false;
}

void searchProgramsBesideThisOne()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const char *path = std::getenv("PATH");
    // Appended last, so a program of the same name in an earlier folder wins.
    std::string searched = path && *path ? std::string(path) + ":" : std::string();
    searched += self.parent_path().string();
    setenv("PATH", searched.c_str(), 1);
}

void limitProcessorTime(unsigned seconds)
{
    // Soft and hard limit are equal, so an unprivileged process can't raise it again.
    const rlimit cpu{seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
}
