#pragma once

#include <array>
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

// The colour numbers of the exchange formats (DXF's colour index): an element of colour byte c
// has the number c + 1, a fill colour f the number f + 1.

// The red, green and blue of a colour number, 1 to 255: the six colours of full hue and white
// (7), two greys; from 10 on 24 hues, 15 degrees apart, each in five brightnesses, full and half
// saturated; from 250 on six greys.
std::array<int, 3> rgbOfColourNumber(int number);

// The colour number nearest to a true colour (0xRRGGBB). White (7) stands for black too, as it
// is drawn black on paper.
int nearestColourNumber(int rgb);

// The fill colours 1 to 15 of the installation's colours file have the colours of the numbers 2
// to 16, fill colour 6 the black that number 7 is on paper.
inline constexpr int fillColourNumbers = 15;

// The fill colour of a colour number: the number less one. Red (1), whose fill colour 0 would
// be the background and hide the area, takes that of the same red, number 10; a number beyond
// the fill colours that of the nearest number among them.
int fillColourOfNumber(int number);
