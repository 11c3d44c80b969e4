#pragma once

#include <string>
#include <string_view>
#include <vector>

// A HATCH entity of a DXF drawing carries its pattern as pattern lines (group 53 the angle,
// 43/44 the base point, 45/46 the offset to the next line, 79 and 49 the dashes), scaled and
// turned already. The program's hatch lays continuous lines through the drawing origin, so a
// pattern line gives a family of lines at its angle, spaced apart by the offset's distance
// square to the lines; the base point and the dashes have no counterpart.

// Parallel lines at an angle in degrees, spacing apart.
struct C_hatch_family
{
    double angle = 0.0;
    double spacing = 0.0;
};

// A hatch's pattern name (group 2) and the families of its pattern lines: one for each line
// with a spacing, a line that repeats an earlier family (the same lines, as the dashed lines of
// many patterns do) left out.
struct C_hatch_pattern
{
    std::string name;
    std::vector<C_hatch_family> families;
};

// The most pattern lines taken of one hatch; the patterns in use have a few dozen at most.
inline constexpr std::size_t maxPatternLines = 64;

// The patterns of the drawing's HATCH entities, in the order they stand in the file.
std::vector<C_hatch_pattern> hatchPatterns(std::string_view dxf);
