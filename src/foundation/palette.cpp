/*
 * Keeps one shared colour set; a reference obtained earlier shows later replacements and resets.
 */
#include "foundation/palette.h"

namespace {

C_named_colours current;

} // namespace

const C_named_colours &namedColours()
{
    return current;
}

void setNamedColours(const C_named_colours &colours)
{
    current = colours;
}

void resetNamedColours()
{
    current = C_named_colours();
}
