#pragma once

#include "foundation/geometry.h"

#include <cstdint>
#include <vector>

class C_database;

// The box of an element's text that lines crossing it leave free, widened by a quarter of its
// height so that a line stops short of the letters.
C_box textGapWithMargin(const C_box &text);

// The text gaps of the dimensions a drawing shows, for the lines that break where they cross
// them. Built on the first question after an element changed, with one walk over the drawing;
// sorted by their left edges so that a question costs a search and the gaps near its area, not a
// walk over every element.
class C_text_gap_index
{
public:
    // The widened gaps of the drawing's shown dimensions that meet the area.
    std::vector<C_box> meeting(C_database &database, const C_box &area);

private:
    void rebuild(C_database &database);

    bool built = false;
    uint64_t builtAtChange = 0;
    std::vector<C_box> gaps;   // by min.x
    double widest = 0.0;       // the largest width among them
};
