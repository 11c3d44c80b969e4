#pragma once

#include <initializer_list>
#include <string>

// Group codes and values, one a line, as a DXF file has them.
inline std::string dxfLines(std::initializer_list<const char *> lines)
{
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + "\n";
    return text;
}
