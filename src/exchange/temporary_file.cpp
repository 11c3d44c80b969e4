#include "exchange/temporary_file.h"

#include "settings/paths.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

C_temporary_file::C_temporary_file(const char *pattern)
{
    std::string name = std::string(expandPath("~").c_str()) + "/" + pattern;
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return;
    close(descriptor);
    path = std::filesystem::absolute(name).string();
}

C_temporary_file::~C_temporary_file()
{
    if (!path.empty())
        std::remove(path.c_str());
}
