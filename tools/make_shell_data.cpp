// Writes the menu files, the tooltip help files and the cursor bitmaps of the installation from
// their sources (see shell_data.h):
//
//   make_shell_data tools/shell_data .
//
// The output is committed; a test checks that it matches the sources.

#include "shell_data.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_shell_data <source folder> <installation folder>\n");
        return 2;
    }
    std::string error;
    if (!writeShellData(argv[1], argv[2], error)) {
        std::fprintf(stderr, "make_shell_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
