#include "exchange/temporary_file.h"

#include "platform/folders.h"
#include "settings/paths.h"

#include <cstdio>
#include <filesystem>

C_temporary_file::C_temporary_file(const char *pattern)
{
    const std::string name =
        pattern[0] == '/' ? pattern : std::string(expandPath("~").c_str()) + "/" + pattern;
    const C_string made = makeUniqueFile(name.c_str());
    if (made.length() > 0)
        path = std::filesystem::absolute(made.c_str()).string();
}

C_temporary_file::~C_temporary_file()
{
    if (!path.empty())
        std::remove(path.c_str());
}
