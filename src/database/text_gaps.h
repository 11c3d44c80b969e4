#pragma once

#include "foundation/geometry.h"

#include <cstdint>
#include <vector>

class C_database;
class C_geometric;

// The box of an element's text that lines crossing it leave free, widened by a quarter of its
// height so that a line stops short of the letters.
C_box textGapWithMargin(const C_box &text);
// The element's widened text gap; empty for an element without a text that lines leave free.
C_box textGapOf(C_geometric &element);
// The box of the pictures of the drawing's lines that break at texts (the centre lines of
// circles and ellipses) and are drawn across the area: a text placed, moved or taken away there
// changes them along their whole length, for a centre line lays its dashes out along each piece
// it breaks into. Empty when none meets the area.
C_box linesBreakingIn(C_database &database, const C_box &area);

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
