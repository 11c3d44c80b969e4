#pragma once

#include "aql/pool.h"

#include <string>

// A DXF drawing of blocks B0 to B(count - 1), each holding a line of length 1 at the height of
// its number and an insert of the next; the drawing inserts B0, so it nests count blocks deep.
inline std::string dxfBlockChain(int count)
{
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        text += "0\nBLOCK\n2\nB" + n + "\n70\n0\n10\n0\n20\n0\n0\nLINE\n8\n0\n10\n0\n20\n" + n +
                "\n11\n1\n21\n" + n + "\n";
        if (i + 1 < count)
            text += "0\nINSERT\n2\nB" + std::to_string(i + 1) + "\n10\n0\n20\n0\n";
        text += "0\nENDBLK\n";
    }
    return text + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB0\n10\n0\n20\n0\n"
                  "0\nENDSEC\n0\nEOF\n";
}

// Lines of length 1 side by side, each on the next of ten layers.
std::string linesOnTenLayers(int count)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i) {
        const std::string x = std::to_string(i % 1000);
        const std::string y = std::to_string(i / 1000);
        text += "0\nLINE\n8\nL" + std::to_string(i % 10) + "\n10\n" + x + "\n20\n" + y +
                "\n11\n" + x + "\n21\n" + y + ".5\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The memory an aql program may take, lowered for the time of a test.
class C_aql_memory_limit
{
public:
    explicit C_aql_memory_limit(long long bytes) : previous(mem_set_limit(bytes)) {}
    ~C_aql_memory_limit() { mem_set_limit(previous); }
    C_aql_memory_limit(const C_aql_memory_limit &) = delete;
    C_aql_memory_limit &operator=(const C_aql_memory_limit &) = delete;

private:
    long long previous;
};
