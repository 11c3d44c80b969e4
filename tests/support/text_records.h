#pragma once

#include "foundation/geometry_records.h"

// A text record as the text element makes it, 3.5 high at the point: every line ended by a line
// feed, the line count and the longest line counted.
inline C_text_params textOf(const char *text, const char *font, double x = 10, double y = 20)
{
    C_text_params t;
    t.position = C_point(x, y);
    t.height = 3.5f;
    t.font = font;
    t.text = text;
    t.countLines();
    return t;
}
