#include "dxf_hatch_patterns.h"
#include "dxf_group_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// A pattern line's angle in degrees and its offset to the next line.
struct C_pattern_line
{
    double angle = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

// Lines closer than this hatch nothing that can be drawn.
constexpr double minSpacing = 1e-9;

bool sameFamily(const C_hatch_family &a, const C_hatch_family &b)
{
    return std::abs(std::remainder(a.angle - b.angle, 180.0)) < 1e-9 &&
           std::abs(a.spacing - b.spacing) <= 1e-9 * a.spacing;
}

void addFamily(C_hatch_pattern &pattern, const C_pattern_line &line)
{
    const double angle = line.angle * std::numbers::pi / 180;
    const double spacing =
        std::abs(line.offsetX * std::sin(angle) - line.offsetY * std::cos(angle));
    if (!std::isfinite(spacing) || spacing < minSpacing)
        return;
    const C_hatch_family family{std::remainder(line.angle, 360.0), spacing};
    if (std::none_of(pattern.families.begin(), pattern.families.end(),
                     [&](const C_hatch_family &known) { return sameFamily(known, family); }))
        pattern.families.push_back(family);
}

// The groups of one HATCH entity, up to the start of the next entity, which is given back.
C_hatch_pattern readPattern(C_group_reader &groups, std::string_view &nextEntity)
{
    C_hatch_pattern pattern;
    std::vector<C_pattern_line> lines;
    int code = 0;
    std::string_view value;
    nextEntity = {};
    while (groups.next(code, value)) {
        if (code == 0) {
            nextEntity = value;
            break;
        }
        if (code == 2)
            pattern.name = value;
        else if (code == 53 && lines.size() < maxPatternLines)
            lines.push_back({C_group_reader::real(value)});
        else if (code == 45 && !lines.empty())
            lines.back().offsetX = C_group_reader::real(value);
        else if (code == 46 && !lines.empty())
            lines.back().offsetY = C_group_reader::real(value);
    }
    for (const C_pattern_line &line : lines)
        addFamily(pattern, line);
    return pattern;
}

} // namespace

std::vector<C_hatch_pattern> hatchPatterns(std::string_view dxf)
{
    std::vector<C_hatch_pattern> patterns;
    // Most drawings have no hatch; the search is faster than walking their groups.
    if (dxf.find("HATCH") == std::string_view::npos)
        return patterns;
    C_group_reader groups(dxf);
    int code = 0;
    std::string_view value;
    while (groups.next(code, value))
        // A hatch ends where the next entity begins, which may be a hatch again.
        while (code == 0 && value == "HATCH")
            patterns.push_back(readPattern(groups, value));
    return patterns;
}
