#pragma once

// How the IGES exchange keeps the look of an element in its directory entry. The layer is the
// level. The colour, and a line type other than the solid line 0, point at a colour definition
// (314) and a line font definition (304) that carry the label igesOwnLabel and the number as
// their subscript, so that the import reads them back as they were. The line fonts of other
// programs, IGES's own patterns, come in as the nearest of our line types.

inline constexpr const char *igesOwnLabel = "TOLVIX";

// The line font patterns IGES has of its own.
enum class T_iges_pattern
{
    solid = 1,
    dashed = 2,
    phantom = 3,
    centreline = 4,
    dotted = 5,
};

// Our line type nearest to one of IGES's own patterns: dashed, dash-dot or dash-dot-dot; the
// solid line for any other number.
inline int lineTypeOfIgesPattern(int pattern)
{
    switch (static_cast<T_iges_pattern>(pattern)) {
    case T_iges_pattern::dashed:
    case T_iges_pattern::dotted:
        return 1;
    case T_iges_pattern::centreline:
        return 2;
    case T_iges_pattern::phantom:
        return 61;
    default:
        return 0;
    }
}
