/*
 * Makes a uniquely named file and ties its life to the object through an open, locked descriptor.
 */
#include "exchange/temporary_file.h"

#include "settings/paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

C_temporary_file::C_temporary_file(const char *pattern)
{
    std::string name =
        pattern[0] == '/' ? pattern : std::string(expandPath("~").c_str()) + "/" + pattern;
    // The call writes the chosen characters over the X's in name, so path is taken from it only
    // afterwards.
    descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    path = std::filesystem::absolute(name).string();
}

C_temporary_file::~C_temporary_file()
{
    // Removed before the descriptor closes, so the name never stands there unlocked.
    if (!path.empty())
        std::remove(path.c_str());
    if (descriptor >= 0)
        ::close(descriptor);
}
