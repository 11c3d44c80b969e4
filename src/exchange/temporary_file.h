#pragma once

#include <string>

// A temporary file in the user folder for one export, named from a pattern such as
// "~dxf-XXXXXX"; it goes when the export is over. An empty path when it could not be made.
class C_temporary_file
{
public:
    explicit C_temporary_file(const char *pattern);
    ~C_temporary_file();
    C_temporary_file(const C_temporary_file &) = delete;
    C_temporary_file &operator=(const C_temporary_file &) = delete;

    std::string path;
};
