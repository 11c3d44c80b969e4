#include "platform/huge_pages.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

constexpr char tunable[] = "glibc.malloc.hugetlb";

} // namespace

std::string tunablesWithHugePages(const char *current)
{
    if (current && std::strstr(current, tunable))
        return "";
    const std::string setting = std::string(tunable) + "=1";
    return current && *current ? std::string(current) + ":" + setting : setting;
}

void restartWithHugePageHeap(char **argv)
{
#ifdef __GLIBC__
    const std::string tunables = tunablesWithHugePages(std::getenv("GLIBC_TUNABLES"));
    if (tunables.empty() || setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: go on without huge pages.
#else
    (void)argv;
#endif
}
