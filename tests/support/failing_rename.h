#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

// A rename over one file that fails with a given reason, for tests of replacements whose last
// step fails as on a failing disk. The header defines the program's own rename, which every call
// of rename in the program reaches: include it in one file of a test program only.

// While renameFailure is not 0, a rename to renameFailingTarget fails with it as its errno.
inline int renameFailure = 0;
inline std::string renameFailingTarget;

extern "C" int rename(const char *from, const char *to)
{
    if (renameFailure != 0 && renameFailingTarget == to) {
        errno = renameFailure;
        return -1;
    }
    return static_cast<int>(syscall(SYS_rename, from, to));
}

// Makes the rename over the target fail with the errno while it lives; other renames rename.
class C_failing_rename
{
public:
    C_failing_rename(const std::string &target, int error)
    {
        renameFailingTarget = target;
        renameFailure = error;
    }
    ~C_failing_rename()
    {
        renameFailure = 0;
        renameFailingTarget.clear();
    }
    C_failing_rename(const C_failing_rename &) = delete;
    C_failing_rename &operator=(const C_failing_rename &) = delete;
};
