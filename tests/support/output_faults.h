#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Faults an output must survive, each in a forked child so that the test process keeps its own
// limits and goes on.

// Runs body in a child whose files may grow to at most limit bytes: a write past it fails with
// EFBIG, as on a full disk. Answers body's answer, -1 when the child did not end by itself.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()> &body)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Holds the test process's own file-size limit at limit bytes while it lives, SIGXFSZ ignored,
// for a test that drives the window, which a forked child cannot: a write past the limit fails
// with EFBIG. Gives the limit and the signal's handler back.
class C_file_size_limit
{
public:
    explicit C_file_size_limit(rlim_t limit) : previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~C_file_size_limit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    }
    C_file_size_limit(const C_file_size_limit &) = delete;
    C_file_size_limit &operator=(const C_file_size_limit &) = delete;

private:
    void (*previousHandler)(int);
    rlimit before{};
};

// Runs body in a child and kills it (SIGKILL) at a random moment of the span; answers whether it
// was killed before it ended.
inline bool killedDuring(std::chrono::microseconds from, std::chrono::microseconds to,
                         const std::function<void()> &body)
{
    static std::mt19937 moments(std::random_device{}());
    const std::chrono::microseconds moment(
        std::uniform_int_distribution<long long>(from.count(), to.count())(moments));
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    if (child < 0)
        return false;
    std::this_thread::sleep_for(moment);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}
