#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program (word 0, looked up on PATH) with the words as its arguments; the child keeps
// only the standard streams and the descriptor keepOpen.
inline pid_t startProgram(const std::vector<std::string> &words, int keepOpen = -1)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char *> argv;
        for (const std::string &w : words)
            argv.push_back(const_cast<char *>(w.c_str()));
        argv.push_back(nullptr);
        for (int fd = 3; fd < 256; ++fd)
            if (fd != keepOpen)
                close(fd);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// The child's exit code, or 128 + the signal that ended it; -1 when it has not ended within the
// limit (it is then killed).
inline int exitCodeWithin(pid_t child, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The id of a process that has ended: nothing runs under it until the system gives it again.
inline pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}
