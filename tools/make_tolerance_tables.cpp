// Writes the tolerance table files of the installation from the ISO tables they are made of
// (see tolerance_tables.h):
//
//   make_tolerance_tables lib/pmt
//
// The output is committed; a test checks that it matches these tables.

#include "tolerance_tables.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_tolerance_tables <output folder>\n");
        return 2;
    }
    std::string error;
    if (!writeToleranceTables(argv[1], error)) {
        std::fprintf(stderr, "make_tolerance_tables: cannot write %s\n", error.c_str());
        return 1;
    }
    return 0;
}
