#pragma once

#include <string>

// A temporary file for one export, load or import, named from a pattern such as "~dxf-XXXXXX"
// in the user folder, or from a pattern with a full path ("/tmp/morv-XXXXXX"); it goes with the
// object. An empty path when it could not be made. The file is locked while the object lives, so
// that another process's removal of killed processes' leftovers (removeStaleTemporaryFiles)
// passes it over.
class C_temporary_file
{
public:
    explicit C_temporary_file(const char *pattern);
    ~C_temporary_file();
    C_temporary_file(const C_temporary_file &) = delete;
    C_temporary_file &operator=(const C_temporary_file &) = delete;

    std::string path;

private:
    int descriptor = -1;
};
