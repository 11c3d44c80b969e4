#pragma once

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
