#include "settings/palette.h"

namespace {

C_named_colours current;

constexpr const char *defaultScreenColourNames[defaultScreenColourCount] = {
    "#fe4133", "#8af3ff", "#feed58", "#ffc575", "#82feb7", "#ffb6ca", "#aa8dff", "#649862",
    "#1978d5", "#ff9f5c", "#ffb355", "#ffea50", "#dafe87", "#aaffab", "#80ffce", "#7b85ea"};

} // namespace

const char *defaultScreenColourName(int i)
{
    const int n = i % defaultScreenColourCount;
    return defaultScreenColourNames[n < 0 ? n + defaultScreenColourCount : n];
}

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
