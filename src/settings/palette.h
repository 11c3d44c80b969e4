#pragma once

#include <cstdint>

// Where the named colours sit in the screen colour table. The table holds the screen colours
// first, then Alist1 (marked elements), Alist2 (marked elements, second choice) and Passiv
// (elements outside the hot group), then the layer colours. The user interface records the three
// indices when it loads the colour file; until then they are those of the 16 default screen
// colours.
struct C_named_colours
{
    uint8_t alist1 = 16;
    uint8_t alist2 = 17;
    uint8_t passiv = 18;
};

// The i-th of the 16 screen colours the program has when the colours file sets none ("#fe4133",
// ...), counted round: colour 16 is colour 0 again.
inline constexpr int defaultScreenColourCount = 16;
const char *defaultScreenColourName(int i);

const C_named_colours &namedColours();
void setNamedColours(const C_named_colours &colours);
// Back to the indices of the default screen colours (for tests).
void resetNamedColours();

// The fill colour of a colour number of the exchange formats, which give an element of colour
// byte c the number c + 1 and a fill colour f the number f + 1: the number less one. Red (1),
// whose fill colour 0 would be the background and hide the area, takes that of the same red,
// number 10.
inline int fillColourOfNumber(int number)
{
    constexpr int red = 1;
    constexpr int sameRed = 10;
    return (number == red ? sameRed : number) - 1;
}
